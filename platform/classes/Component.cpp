/*
 * Keeps the owner tree: a new component enters its owner's list, and a freed one notifies its
 * partners, frees what it owns last-first and leaves its owner. Free-notification links are kept
 * on both sides, with each link added or removed in both lists. Every insertion or removal is
 * reported to the owner and to all its other components through NotifyAll. A component inserted
 * while its owner loads starts loading too, and FinishLoading clears that state.
 */
#include "platform/classes/Component.h"

#include <algorithm>

#include "platform/rtl/SysUtils.h"

namespace nuv {

namespace {
void Erase(std::vector<TComponent*>& list, TComponent* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace

TComponent::TComponent(TComponent* AOwner)
{
    if (AOwner)
        AOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
    // Set first, so handlers and owned components, such as a timer that checks IsDestroying, see
    // the object as going.
    FComponentState |= csDestroying;
    // Everyone who asked is told first, while this object is still whole.
    while (!FFreeNotifies.empty()) {
        // The entry is popped and removed from the partner's list before the partner is told, so
        // the link is gone even if Notification changes either list.
        TComponent* other = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        Erase(other->FFreeNotifies, this);
        other->Notification(this, opRemove);
    }
    // Owned components are freed only after the partners have been told, and the owner is left
    // last.
    DestroyComponents();
    if (FOwner)
        FOwner->RemoveComponent(this);
}

void TComponent::DestroyComponents()
{
    while (!FComponents.empty()) {
        TComponent* last = FComponents.back();
        // Removing before deleting means the child's destructor finds no owner and does not remove
        // itself a second time.
        RemoveComponent(last);
        delete last;
    }
}

int TComponent::ComponentIndex() const
{
    if (!FOwner)
        return -1;
    auto& list = FOwner->FComponents;
    auto it = std::find(list.begin(), list.end(), this);
    // Returns -1 both without an owner and when the owner's list no longer holds this component.
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

TComponent* TComponent::FindComponent(const std::string& AName) const
{
    // An empty name never matches, so unnamed components never clash.
    if (AName.empty())
        return nullptr;
    for (TComponent* c : FComponents)
        if (SameText(c->FName, AName))
            return c;
    return nullptr;
}

void TComponent::SetName(const std::string& NewName)
{
    // Names are checked only among components of the same owner; keeping your own name is allowed.
    // Because SameText is used, "Btn" and "BTN" clash.
    if (!NewName.empty() && FOwner) {
        TComponent* same = FOwner->FindComponent(NewName);
        if (same && same != this)
            throw EInvalidOperation("A component named " + NewName + " already exists");
    }
    FName = NewName;
}

void TComponent::SetLoading(bool value)
{
    if (value)
        FComponentState |= csLoading;
    else
        FComponentState &= ~static_cast<uint32_t>(csLoading);
}

void TComponent::SetDesigning(bool value, bool includeOwned)
{
    if (value)
        FComponentState |= csDesigning;
    else
        FComponentState &= ~static_cast<uint32_t>(csDesigning);
    // Recurses through the whole subtree below this component.
    if (includeOwned)
        for (TComponent* c : FComponents)
            c->SetDesigning(value, true);
}

void TComponent::Loaded() { SetLoading(false); }

void TComponent::FinishLoading()
{
    // A copy is walked because Loaded overrides may add or free components.
    std::vector<TComponent*> owned = FComponents;
    for (TComponent* c : owned)
        if (c->IsLoading())
            c->Loaded();
    Loaded();
}

void TComponent::FreeNotification(TComponent* AComponent)
{
    // Null and self are ignored, so no component ever lists itself.
    if (!AComponent || AComponent == this)
        return;
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end()) {
        FFreeNotifies.push_back(AComponent);
        // The link is made mutual. The recursion stops because the second call finds the link
        // already present: A adds B and calls B, B adds A and calls A, and A finds B and returns.
        AComponent->FreeNotification(this);
    }
}

void TComponent::RemoveFreeNotification(TComponent* AComponent)
{
    if (!AComponent)
        return;
    Erase(FFreeNotifies, AComponent);
    Erase(AComponent->FFreeNotifies, this);
}

void TComponent::InsertComponent(TComponent* AComponent)
{
    // Inserting into the current owner does nothing; a component with another owner is moved from
    // it below.
    if (!AComponent || AComponent->FOwner == this)
        return;
    if (AComponent->FOwner)
        AComponent->FOwner->RemoveComponent(AComponent);
    AComponent->FOwner = this;
    FComponents.push_back(AComponent);
    // Keeps a component created during a design load in step with its loading owner.
    if (IsLoading())
        AComponent->SetLoading(true);
    NotifyAll(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent)
{
    if (!AComponent || AComponent->FOwner != this)
        return;
    // Handlers are told before the component leaves the list, so they still see it there.
    NotifyAll(AComponent, opRemove);
    Erase(FComponents, AComponent);
    AComponent->FOwner = nullptr;
}

void TComponent::NotifyAll(TComponent* AComponent, TOperation Operation)
{
    Notification(AComponent, Operation);
    // A handler may free components; walk a copy.
    std::vector<TComponent*> siblings = FComponents;
    for (TComponent* c : siblings)
        if (c != AComponent)
            c->Notification(AComponent, Operation);
}

// The base reacts to nothing; derived classes override it to clear references.
void TComponent::Notification(TComponent* AComponent, TOperation Operation) {}

}  // namespace nuv
