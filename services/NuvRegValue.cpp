/*
 * Keeps one registry key open for a provider, and reads or writes one named value under it for
 * each linked value component. Each provider setter closes the key, changes the setting and opens
 * again, so the open key follows the settings. A value asks its provider for the registry only
 * while the provider is set and opened, turns registry exceptions into its error events, and keeps
 * the last value read or assigned in FData. Free notifications clear links when either side goes.
 */
#include "services/NuvRegValue.h"

namespace nuv {

namespace {

// An unknown enum value gives null, and SetRootKeyName then keeps the previous root.
HKEY RootKeyOf(TRootRegKeys key)
{
    switch (key) {
    case rkHKEY_LOCAL_MACHINE: return HKEY_LOCAL_MACHINE;
    case rkHKEY_CLASSES_ROOT: return HKEY_CLASSES_ROOT;
    case rkHKEY_CURRENT_USER: return HKEY_CURRENT_USER;
    case rkHKEY_USERS: return HKEY_USERS;
    case rkHKEY_CURRENT_CONFIG: return HKEY_CURRENT_CONFIG;
    case rkHKEY_DYN_DATA: return HKEY_DYN_DATA;
    case rkHKEY_PERFORMANCE_DATA: return HKEY_PERFORMANCE_DATA;
    }
    return nullptr;
}

}  // namespace

// --- TNuvRegProvider -------------------------------------------------------

TNuvRegProvider::TNuvRegProvider(TComponent* AOwner)
    : TComponent(AOwner), FRegistry(std::make_unique<TRegistry>(KEY_ALL_ACCESS))
{
    // Matches FRootKeyName's default, so root and setting agree before any setter runs.
    FRegistry->SetRootKey(HKEY_LOCAL_MACHINE);
}

TNuvRegProvider::~TNuvRegProvider()
{
    // Values of the same owner lose their provider here; any other value
    // that linked to it is told through its free notification.
    if (TComponent* owner = Owner())
        for (int i = 0; i < owner->ComponentCount(); ++i)
            if (auto* value = dynamic_cast<TNuvRegValue*>(owner->Components(i)); value && value->FRegProvider == this) {
                RemoveFreeNotification(value);
                // Cleared directly; the removed notification means the value is not told again.
                value->FRegProvider = nullptr;
            }
    InternalClose();
}

bool TNuvRegProvider::InternalOpen()
{
    // A provider not set to Opened has nothing to open, which counts as success.
    if (!FOpened)
        return true;
    if (FRegistry->OpenKey(FKeyName, FCanCreate))
        return true;
    OnOpenError();
    return false;
}

void TNuvRegProvider::InternalClose()
{
    if (FOpened)
        FRegistry->CloseKey();
}

void TNuvRegProvider::SetOpened(bool Value)
{
    InternalClose();
    // Set before InternalOpen, which opens only while FOpened is true; a failed open turns it back
    // off.
    FOpened = Value;
    if (Value && !InternalOpen())
        FOpened = false;
}

void TNuvRegProvider::SetCanCreate(bool Value)
{
    // Close, change, reopen: the key opened afterwards is the one the new setting names.
    InternalClose();
    FCanCreate = Value;
    InternalOpen();
}

void TNuvRegProvider::SetKeyName(const std::string& Value)
{
    InternalClose();
    FKeyName = Value;
    InternalOpen();
}

void TNuvRegProvider::SetRootKeyName(TRootRegKeys Value)
{
    InternalClose();
    FRootKeyName = Value;
    // Only a known root changes the registry's root key.
    if (HKEY root = RootKeyOf(Value))
        FRegistry->SetRootKey(root);
    InternalOpen();
}

// --- TNuvRegValue ----------------------------------------------------------

TNuvRegValue::TNuvRegValue(TComponent* AOwner) : TComponent(AOwner) {}

TNuvRegValue::~TNuvRegValue()
{
    if (FRegProvider)
        FRegProvider->RemoveFreeNotification(this);
}

void TNuvRegValue::SetRegProvider(TNuvRegProvider* Value)
{
    // The free notification moves from the old provider to the new one.
    if (FRegProvider)
        FRegProvider->RemoveFreeNotification(this);
    FRegProvider = Value;
    if (FRegProvider)
        FRegProvider->FreeNotification(this);
    // While loading, Loaded refreshes once every setting is in place.
    if (!IsLoading())
        Refresh();
}

void TNuvRegValue::SetValueName(const std::string& Value)
{
    FValueName = Value;
    if (!IsLoading())
        Refresh();
}

void TNuvRegValue::Loaded()
{
    TComponent::Loaded();
    if (FRegProvider)
        Refresh();
}

void TNuvRegValue::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    // Only the removal of this value's own provider clears the link.
    if (Operation == opRemove && AComponent == FRegProvider)
        FRegProvider = nullptr;
}

void TNuvRegValue::Refresh()
{
    // The kind comes first, as ReadStored reads by FValueType; the read only refreshes FData.
    DetectValueType();
    (void)Data();
}

void TNuvRegValue::DetectValueType()
{
    // Reset first, so a closed provider, a failed lookup or an unmapped data type leaves
    // vtUnknown, for which reads return FData and writes do nothing.
    FValueType = vtUnknown;
    if (!IsLive())
        return;
    try {
        switch (FRegProvider->FRegistry->GetDataType(FValueName)) {
        case rdString: FValueType = vtString; break;
        case rdInteger: FValueType = vtInteger; break;
        default: break;
        }
    } catch (const Exception&) {
        OnGetDataError();
    }
}

Variant TNuvRegValue::Data()
{
    if (!IsLive())
        return FData;
    try {
        // A failed read leaves FData as it was.
        FData = ReadStored(*FRegProvider->FRegistry);
    } catch (const Exception&) {
        OnGetDataError();
    }
    return FData;
}

Variant TNuvRegValue::Reload()
{
    if (!IsLive())
        return FData;
    DetectValueType();
    // Cleared first: a deleted value detects as vtUnknown and ReadStored then returns this null.
    FData = Variant();
    return Data();
}

bool TNuvRegValue::Stored()
{
    // Closed provider: stored means a value was read or assigned.
    if (!IsLive())
        return !FData.IsNull();
    try {
        return FRegProvider->FRegistry->ValueExists(FValueName);
    } catch (const Exception&) {
        OnGetDataError();
        return false;
    }
}

void TNuvRegValue::SetData(const Variant& Value)
{
    // Cached before the check, so an assignment is kept while the provider is closed.
    FData = Value;
    if (!IsLive())
        return;
    try {
        WriteStored(*FRegProvider->FRegistry);
    } catch (const Exception&) {
        // FData keeps the new value even though the store was not changed.
        OnSetDataError();
    }
}

// The stored value as the kind ValueType names; kinds that are not kept in
// the registry give back the cached value.
Variant TNuvRegValue::ReadStored(TRegistry& Registry) const
{
    switch (FValueType) {
    case vtBool: return Variant(Registry.ReadBool(FValueName));
    case vtCurrency: return Variant::FromCurrency(Registry.ReadCurrency(FValueName));
    case vtDate:
    case vtDateTime:
    // All three date and time kinds read through ReadDateTime.
    case vtTime: return Variant::FromDateTime(Registry.ReadDateTime(FValueName));
    case vtFloat: return Variant(Registry.ReadFloat(FValueName));
    case vtInteger: return Variant(Registry.ReadInteger(FValueName));
    case vtString: return Variant(Registry.ReadString(FValueName));
    case vtBinaryData:
    case vtUnknown: break;
    }
    return FData;
}

// Converts first, so a value that does not convert leaves the store as it was.
void TNuvRegValue::WriteStored(TRegistry& Registry) const
{
    switch (FValueType) {
    case vtBool: Registry.WriteBool(FValueName, FData.AsBoolean()); break;
    case vtCurrency: Registry.WriteCurrency(FValueName, FData.AsCurrency()); break;
    case vtDate:
    case vtDateTime:
    case vtTime:
    // Date and time kinds are written as their double value through WriteFloat.
    case vtFloat: Registry.WriteFloat(FValueName, FData.AsDouble()); break;
    case vtInteger: Registry.WriteInteger(FValueName, FData.AsInteger()); break;
    case vtString: Registry.WriteString(FValueName, FData.AsString()); break;
    case vtBinaryData:
    case vtUnknown: break;
    }
}

}  // namespace nuv
