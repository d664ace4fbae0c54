#pragma once
// Settings kept in the registry: TNuvRegProvider holds one key open,
// TNuvRegValue reads and writes one named value under it through a
// variant. Failures fire the error events and leave the cached value.
#include <memory>
#include <string>

#include "platform/classes/Component.h"
#include "platform/classes/Events.h"
#include "platform/rtl/Variant.h"
#include "platform/system/Registry.h"

namespace nuv {

enum TRootRegKeys {
    rkHKEY_LOCAL_MACHINE,
    rkHKEY_CLASSES_ROOT,
    rkHKEY_CURRENT_USER,
    rkHKEY_USERS,
    rkHKEY_CURRENT_CONFIG,
    rkHKEY_DYN_DATA,
    rkHKEY_PERFORMANCE_DATA,
};

enum TValueType { vtBinaryData, vtBool, vtCurrency, vtDate, vtDateTime, vtFloat, vtInteger, vtString, vtTime, vtUnknown };

using TOnOpenError = TMethod<>;
using TOnGetDataError = TMethod<>;

class TNuvRegValue;

class TNuvRegProvider : public TComponent {
public:
    explicit TNuvRegProvider(TComponent* AOwner);
    ~TNuvRegProvider() override;

    bool Opened() const { return FOpened; }
    void SetOpened(bool Value);
    bool CanCreate() const { return FCanCreate; }
    void SetCanCreate(bool Value);
    const std::string& KeyName() const { return FKeyName; }
    void SetKeyName(const std::string& Value);
    TRootRegKeys RootKeyName() const { return FRootKeyName; }
    void SetRootKeyName(TRootRegKeys Value);

    // Opens KeyName when Opened is set; false (and OnOpenError) on failure.
    bool InternalOpen();
    // Closes the open key when Opened is set; Opened itself stays.
    void InternalClose();

    TOnOpenError OnOpenError;

private:
    friend class TNuvRegValue;

    std::unique_ptr<TRegistry> FRegistry;
    bool FOpened = false;
    bool FCanCreate = true;
    std::string FKeyName;
    TRootRegKeys FRootKeyName = rkHKEY_LOCAL_MACHINE;
};

class TNuvRegValue : public TComponent {
public:
    explicit TNuvRegValue(TComponent* AOwner);
    ~TNuvRegValue() override;

    // Not owned; may belong to another window. Setting it (or ValueName)
    // detects ValueType from the stored value and refreshes Data.
    TNuvRegProvider* RegProvider() const { return FRegProvider; }
    void SetRegProvider(TNuvRegProvider* Value);
    const std::string& ValueName() const { return FValueName; }
    void SetValueName(const std::string& Value);
    TValueType ValueType() const { return FValueType; }
    void SetValueType(TValueType Value) { FValueType = Value; }

    // Reads the registry on every call while the provider is open; the last
    // value read or assigned otherwise, and after a failed read.
    Variant Data();
    void SetData(const Variant& Value);
    // Detects ValueType from the stored value again and reads it, so that a
    // value another process wrote (or deleted) since is seen as it is now.
    // Null when nothing is stored or the stored value cannot be read as its
    // kind; the last value read or assigned while the provider is closed.
    Variant Reload();
    // True when a value of this name is stored, of whatever kind (while
    // the provider is closed: when one was read or assigned); false when
    // the store cannot be read.
    bool Stored();

    // Ends a design's loading: a provider linked while loading is taken up
    // now, once every stored setting is in place.
    void Loaded() override;

    TOnGetDataError OnGetDataError;
    TOnGetDataError OnSetDataError;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TNuvRegProvider;

    bool IsLive() const { return FRegProvider && FRegProvider->Opened(); }
    void Refresh();
    void DetectValueType();
    Variant ReadStored(TRegistry& Registry) const;
    void WriteStored(TRegistry& Registry) const;

    TNuvRegProvider* FRegProvider = nullptr;
    std::string FValueName;
    TValueType FValueType = vtUnknown;
    Variant FData;
};

}  // namespace nuv
