/*
 * Keeps a tree of menu items, each owning its sub-items through its list and their parent
 * pointers. Every setter that changes a value calls Changed, which runs OnChange on the item and
 * on each ancestor, so a menu watching the root hears of a change anywhere below. Insert moves an
 * item out of its old parent and refuses out-of-range places and loops.
 */
#include "platform/forms/MenuItem.h"

#include <algorithm>

#include "platform/rtl/KeyNames.h"
#include "platform/rtl/SysUtils.h"

namespace nuv {

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem()
{
    // Each sub-item leaves this list as it goes.
    while (!FItems.empty())
        delete FItems.back();
    if (FParent)
        FParent->Remove(this);
}

void TMenuItem::SetCaption(const std::string& value)
{
    if (value == FCaption)
        return;
    FCaption = value;
    Changed();
}

void TMenuItem::SetShortCut(int key)
{
    if (key == FShortCut)
        return;
    FShortCut = key;
    Changed();
}

std::string TMenuItem::ShortCutText() const { return FShortCut ? KeyDisplayName(FShortCut) : std::string(); }

void TMenuItem::SetChecked(bool value)
{
    if (value == FChecked)
        return;
    FChecked = value;
    Changed();
}

void TMenuItem::SetEnabled(bool value)
{
    if (value == FEnabled)
        return;
    FEnabled = value;
    Changed();
}

void TMenuItem::SetVisible(bool value)
{
    if (value == FVisible)
        return;
    FVisible = value;
    Changed();
}

void TMenuItem::Click() { FOnClick(this); }

int TMenuItem::IndexOf(const TMenuItem* item) const
{
    auto it = std::find(FItems.begin(), FItems.end(), item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TMenuItem::Insert(int index, TMenuItem* item)
{
    if (!item)
        return;
    if (index < 0 || index > Count())
        throw EListError("Menu index out of range");
    // Walks up from this item: if item is this one or an ancestor, holding it would make a loop.
    for (const TMenuItem* p = this; p; p = p->FParent)
        if (p == item)
            throw EInvalidOperation("A menu item cannot hold itself");
    if (item->FParent)
        item->FParent->Remove(item);
    // An item moved within this list ends at index, or last.
    index = std::min(index, Count());
    // Example: moving the item at index 0 of three to index 3 removes it first, Count drops to 2,
    // so it goes in at 2, last.
    FItems.insert(FItems.begin() + index, item);
    item->FParent = this;
    Changed();
}

void TMenuItem::Delete(int index)
{
    if (index < 0 || index >= Count())
        throw EListError("Menu index out of range");
    Remove(FItems[static_cast<size_t>(index)]);
}

void TMenuItem::Remove(TMenuItem* item)
{
    int index = IndexOf(item);
    if (index < 0)
        return;
    FItems.erase(FItems.begin() + index);
    item->FParent = nullptr;
    Changed();
}

void TMenuItem::Clear()
{
    // Unlike Delete, this frees each sub-item; each destructor's Remove shrinks the list one at a
    // time and fires Changed each time.
    while (!FItems.empty())
        delete FItems.back();
}

void TMenuItem::Changed()
{
    for (TMenuItem* item = this; item; item = item->FParent)
        if (item->OnChange)
            item->OnChange();
}

}  // namespace nuv
