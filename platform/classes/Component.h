#pragma once
// TComponent: the owner tree. An owner keeps its components in creation
// order, frees them when it is freed, and tells them when one of them goes
// away, so references between components never dangle.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/classes/Object.h"

namespace nuv {

enum TComponentStateFlag : uint32_t {
    csLoading = 1u << 0,
    csDesigning = 1u << 1,
    csDestroying = 1u << 2,
};

enum TOperation { opInsert, opRemove };

class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    TComponent* Owner() const { return FOwner; }
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int index) const { return FComponents.at(static_cast<size_t>(index)); }
    int ComponentIndex() const;
    // Looks a direct component up by name, without regard to ASCII case.
    TComponent* FindComponent(const std::string& AName) const;

    const std::string& Name() const { return FName; }
    virtual void SetName(const std::string& NewName);

    uint32_t ComponentState() const { return FComponentState; }
    bool IsDesigning() const { return (FComponentState & csDesigning) != 0; }
    bool IsLoading() const { return (FComponentState & csLoading) != 0; }
    bool IsDestroying() const { return (FComponentState & csDestroying) != 0; }
    // A design loader marks components while it applies stored settings.
    void SetLoading(bool value);
    void SetDesigning(bool value, bool includeOwned = true);

    // Ends loading: called once all components of a design exist and their
    // stored settings and references are in place.
    virtual void Loaded();
    // Ends the loading of a design: every component it owns, in creation
    // order, then itself. Components created while their owner loads start
    // in the loading state.
    void FinishLoading();
    // Asks to be told (through Notification) when AComponent is freed.
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);

    void InsertComponent(TComponent* AComponent);
    void RemoveComponent(TComponent* AComponent);

    int Tag = 0;

protected:
    // Told when a component is inserted into or removed from this owner, and
    // when a component this one asked about is freed.
    virtual void Notification(TComponent* AComponent, TOperation Operation);
    // Frees the owned components, last created first. Derived destructors
    // call it first when their components must go before their own state.
    void DestroyComponents();

private:
    void NotifyAll(TComponent* AComponent, TOperation Operation);

    TComponent* FOwner = nullptr;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;
    std::string FName;
    uint32_t FComponentState = 0;
};

}  // namespace nuv
