#pragma once
// TMenuItem: one line of a menu (a command, or a separator line when its
// caption is "-"), and the list of the items below it. A popup menu's root
// item holds its lines.
#include <functional>
#include <string>
#include <vector>

#include "platform/classes/Component.h"
#include "platform/classes/Events.h"

namespace nuv {

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* AOwner);
    // Frees its sub-items and leaves its parent's list.
    ~TMenuItem() override;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value);
    // A caption of "-" makes the item a separator line.
    bool IsSeparator() const { return FCaption == "-"; }
    // The virtual key shown at the right (0 for none). The menu only shows
    // it: the key's command is the program's to give.
    int ShortCut() const { return FShortCut; }
    void SetShortCut(int key);
    // What the menu shows for ShortCut; empty for none.
    std::string ShortCutText() const;
    bool Checked() const { return FChecked; }
    void SetChecked(bool value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    // Not a separator, enabled and visible: an item the menu can choose.
    bool Selectable() const { return FVisible && FEnabled && !IsSeparator(); }

    const TNotifyEvent& OnClick() const { return FOnClick; }
    void SetOnClick(TNotifyEvent value) { FOnClick = std::move(value); }
    // Fires OnClick, as choosing the item does.
    virtual void Click();

    // Sub-items. An item added here is freed with this one (whoever else
    // owns it as a component); Delete and Remove take it out of the list
    // without freeing it, Clear frees them all.
    int Count() const { return static_cast<int>(FItems.size()); }
    TMenuItem* Items(int index) const { return FItems.at(static_cast<size_t>(index)); }
    TMenuItem* Parent() const { return FParent; }
    int IndexOf(const TMenuItem* item) const;
    void Add(TMenuItem* item) { Insert(Count(), item); }
    // Moves item here from any other list; raises for a place out of range
    // or an item that would hold itself.
    void Insert(int index, TMenuItem* item);
    void Delete(int index);
    void Remove(TMenuItem* item);
    void Clear();

    // Told whenever this item or one below it changes or the list does;
    // the menu showing them lays itself out again.
    std::function<void()> OnChange;

private:
    void Changed();

    std::string FCaption;
    int FShortCut = 0;
    bool FChecked = false;
    bool FEnabled = true;
    bool FVisible = true;
    TNotifyEvent FOnClick;
    TMenuItem* FParent = nullptr;
    std::vector<TMenuItem*> FItems;
};

}  // namespace nuv
