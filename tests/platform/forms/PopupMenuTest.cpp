// Popup menus: the keys and the pointer while one is open, where it shows
// and how, how it looks, and what opens a control's context menu.
#include <deque>
#include <functional>
#include <memory>
#include <set>

#include "platform/classes/Timer.h"
#include "platform/forms/Edit.h"
#include "platform/forms/MenuRouting.h"
#include "platform/forms/MenuWindow.h"
#include "platform/forms/Mouse.h"
#include "platform/forms/Panel.h"
#include "platform/forms/PopupMenu.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Picture.h"
#include "platform/rtl/VirtualKeys.h"
#include "shape/NuvMouseDragger.h"
#include "support/FormsFixture.h"

namespace nuv::testing {
namespace {

// A form at (100, 100) with a menu of five lines (one item hidden):
//   0 New game  F5     1 Pause  F6 (checked)     2 ---
//   3 Sound (disabled)                           4 Exit  Esc
// Item handlers, the form's keys and its pointer messages go to one log.
class PopupMenuTest : public FormsTest {
protected:
    // Builds the form and its menu. Key presses and releases go to Log, pointer messages to Mice,
    // and the menu gets six items, one hidden, so it shows five lines.
    PopupMenuTest()
    {
        Form = NewForm(400, 300);
        Form->SetName("Form");
        Form->SetOnKeyDown(
            [this](TObject*, uint16_t& key, TShiftState) { Log.push_back("key down " + std::to_string(key)); });
        Form->SetOnKeyUp(
            [this](TObject*, uint16_t& key, TShiftState) { Log.push_back("key up " + std::to_string(key)); });
        Mice.Watch(Form);
        Menu = new TPopupMenu(Form);
        Menu->SetPopupComponent(Form);
        Add(Menu, "New game", VK_F5);
        Add(Menu, "Pause", VK_F6)->SetChecked(true);
        Add(Menu, "-");
        Add(Menu, "Sound")->SetEnabled(false);
        Add(Menu, "Hidden")->SetVisible(false);
        Add(Menu, "Exit", VK_ESCAPE);
    }

    // Items are owned by Form, so they count among its components. The click handler checks that
    // the menu window is hidden, that routing no longer has a window and that nothing holds the
    // pointer; if not, it adds " while shown", which makes the log fail comparison with Clicked.
    TMenuItem* Add(TPopupMenu* menu, const std::string& caption, int key = 0)
    {
        auto* item = new TMenuItem(Form);
        item->SetCaption(caption);
        item->SetShortCut(key);
        item->SetOnClick([this, menu, item](TObject*) {
            // By then the menu is off the screen and the pointer free.
            bool gone = !menu->Window()->Visible() && !App->MenuRouting()->Window() && !Backend->Grab();
            Log.push_back("click " + item->Caption() + (gone ? "" : " while shown"));
        });
        menu->Items()->Add(item);
        return item;
    }

    TMenuWindow* Window() const { return Menu->Window(); }
    // The screen point in the middle of an open menu's line.
    TPoint OnLine(int line) const
    {
        // LineRect is in the menu window's own coordinates, so the window's Left and Top are added
        // to get a screen point.
        TRect r = Window()->LineRect(line);
        return {Window()->Left() + (r.Left + r.Right) / 2, Window()->Top() + (r.Top + r.Bottom) / 2};
    }
    // Drains both logs, with key and click entries first and pointer entries after them.
    std::vector<std::string> Take()
    {
        std::vector<std::string> all = std::exchange(Log, {});
        for (std::string& e : Mice.Take())
            all.push_back(e);
        return all;
    }
    // A null caption gives an empty list, for cases that should choose nothing.
    static std::vector<std::string> Clicked(const char* caption)
    {
        return caption ? std::vector<std::string>{std::string("click ") + caption} : std::vector<std::string>{};
    }

    TForm* Form;
    TPopupMenu* Menu;
    std::vector<std::string> Log;
    MouseLog Mice;
};

TEST_F(PopupMenuTest, KeysMoveOverTheChoosableLinesAndChooseOrDismiss)
{
    struct Case {
        std::vector<int> keys;
        std::vector<int> selected;  // after each key but the last
        const char* clicked;
    } cases[] = {
        {{VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, {0, 1, 4}, "Exit"},  // past the line, the disabled and the hidden
        {{VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_SPACE}, {0, 1, 4, 0}, "New game"},  // round the bottom
        {{VK_UP, VK_UP, VK_RETURN}, {4, 1}, "Pause"},  // up from the end
        {{VK_END, VK_HOME, VK_RETURN}, {4, 0}, "New game"},
        {{VK_RETURN, VK_DOWN, VK_ESCAPE}, {-1, 0}, nullptr},  // Enter on no line chooses nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.size());
        std::vector<int> selected;
        // Each step first records the selection left by the previous key, then presses its own
        // key. The steps run while the menu is open.
        TSteps steps;
        for (size_t i = 0; i < c.keys.size(); ++i)
            steps.push_back([&, i] {
                if (i > 0)
                    selected.push_back(Window()->Selected());
                Backend->Key(c.keys[i]);
            });
        Script(steps);
        // Popup returns only after the menu has closed, so the recorded selection and the log are
        // complete by now.
        Menu->Popup(300, 200);
        App->ProcessMessages();
        EXPECT_EQ(selected, c.selected);
        // Not one key of them reached the form, nor the closing key's release.
        EXPECT_EQ(Take(), Clicked(c.clicked));
        EXPECT_FALSE(Menu->IsOpen());
    }
    // F5 is New game's shortcut, yet with the menu shut it reaches the form as an ordinary key and
    // clicks nothing.
    Backend->Key(VK_F5);
    App->ProcessMessages();
    EXPECT_EQ(Take(), (std::vector<std::string>{"key down 116", "key up 116"}));
}

TEST_F(PopupMenuTest, ShowsAsAPopupThatLeavesTheFocusAndStaysOnTheScreen)
{
    struct Case {
        TPoint at;
        bool flipLeft, flipUp;
    } cases[] = {
        {{300, 200}, false, false},
        {{1270, 200}, true, false},
        {{300, 1020}, false, true},
        {{1279, 1023}, true, true},
    };
    for (const Case& c : cases) {
        // Points near the right edge, the bottom edge and both. The last two coordinates are the
        // screen's final pixel.
        SCOPED_TRACE(c.at.X * 10000 + c.at.Y);
        TRect bounds;
        // The window's state is copied while the menu is open, because the window is gone once
        // Popup returns.
        THeadlessBackend::TWindow shown;
        TNativeWindow focus = 0, grab = 0, menu = 0;
        Script({[&] {
            bounds = Window()->BoundsRect();
            menu = Window()->NativeWindow();
            shown = *Backend->Window(menu);
            focus = Backend->FocusedWindow();
            grab = Backend->Grab();
            Backend->Key(VK_ESCAPE);
        }});
        Menu->Popup(c.at.X, c.at.Y);
        // If the menu would run off the right of the screen, it opens to the left so that its
        // right edge is at the point; otherwise its left edge is at the point. The same rule
        // applies to the top for the bottom edge.
        EXPECT_EQ(bounds.Left, c.flipLeft ? c.at.X - bounds.Width() : c.at.X);
        EXPECT_EQ(bounds.Top, c.flipUp ? c.at.Y - bounds.Height() : c.at.Y);
        EXPECT_TRUE(shown.Visible);
        EXPECT_TRUE(shown.Popup);
        EXPECT_EQ(shown.PopupOwner, Form->NativeWindow());
        // The form keeps the focus while the menu, as the popup's owner window, holds the pointer
        // grab.
        EXPECT_EQ(focus, Form->NativeWindow());
        EXPECT_EQ(grab, menu);
        // A rounded outline: the top row is narrower than the window.
        ASSERT_FALSE(shown.Outline.empty());
        EXPECT_EQ(shown.Outline.front().Top, 0);
        EXPECT_LT(shown.Outline.front().Width(), bounds.Width());
        // After closing, the grab is released and the menu's native window is destroyed.
        EXPECT_EQ(Backend->Grab(), 0u);
        EXPECT_EQ(Window()->NativeWindow(), 0u);
    }
}

TEST_F(PopupMenuTest, OnPopupSetsTheLinesAndAMenuWithNoneStaysShut)
{
    // OnPopup runs before the lines are laid out, so leaving only Pause visible gives a menu of
    // one line.
    Menu->SetOnPopup([this](TObject*) {
        for (int i = 0; i < Menu->Items()->Count(); ++i)
            Menu->Items()->Items(i)->SetVisible(Menu->Items()->Items(i)->Caption() == "Pause");
    });
    int lines = 0;
    Script({[&] {
        lines = Window()->LineCount();
        Backend->Key(VK_ESCAPE);
    }});
    Menu->Popup(300, 200);
    EXPECT_EQ(lines, 1);

    // With no items left there is nothing to show, and Popup must return at once without showing a
    // window or routing input to one.
    Menu->SetOnPopup([this](TObject*) { Menu->Items()->Clear(); });
    Script({});
    Menu->Popup(300, 200);  // returns at once: the loop would wait for ever
    EXPECT_FALSE(Window()->Visible());
    EXPECT_EQ(App->MenuRouting()->Window(), nullptr);
}

// Here a press on a panel opens the menu over the pointer, with line 0
// under it and the right button still down; the steps follow.
TEST_F(PopupMenuTest, PointerChoosesOnReleaseOverALineAndAPressElsewhereDismisses)
{
    auto* panel = new TCustomPanel(Form);
    panel->SetParent(Form);
    panel->SetBounds(10, 10, 100, 100);
    const TPoint at = At(panel, 50, 50);
    panel->SetOnMouseDown([&](TObject*, TMouseButton button, TShiftState, int, int) {
        if (button == mbRight)
            Menu->Popup(at.X - 10, at.Y - 10);
    });
    panel->SetOnMouseUp([this](TObject*, TMouseButton, TShiftState, int, int) { Log.push_back("panel up"); });
    const TPoint onForm = At(Form, 380, 280);
    // A screen point expected to be clear of the form and of the menu.
    const TPoint offWindows{1200, 900};
    auto move = [this](TPoint p) { return [this, p] { Backend->MouseMove(p.X, p.Y); }; };
    auto hover = [this](int i) {
        return [this, i] {
            TPoint p = OnLine(i);
            Backend->MouseMove(p.X, p.Y);
        };
    };
    auto clickLine = [this](int i) {
        return [this, i] {
            TPoint p = OnLine(i);
            Backend->MouseMove(p.X, p.Y);
            Backend->Click(p.X, p.Y);
        };
    };
    auto dragToLine = [this](int i) {
        return [this, i] {
            TPoint p = OnLine(i);
            Backend->MouseMove(p.X, p.Y);
            Backend->MouseUp(p.X, p.Y, bbRight);
        };
    };
    auto click = [this](TPoint p) { return [this, p] { Backend->Click(p.X, p.Y); }; };
    auto rightUp = [this](TPoint p) { return [this, p] { Backend->MouseUp(p.X, p.Y, bbRight); }; };
    // Releasing the opening right button where it was pressed: the pointer has not moved, so this
    // release alone must choose nothing.
    auto openingRelease = rightUp(at);
    auto escape = [this] { Backend->Key(VK_ESCAPE); };
    struct Case {
        const char* name;
        TSteps steps;
        const char* clicked;
    } cases[] = {
        {"the opening release, unmoved, over line 0", {openingRelease, escape}, nullptr},
        {"press, drag, release on a line", {dragToLine(1)}, "Pause"},
        {"a click after the opening release", {openingRelease, clickLine(1)}, "Pause"},
        {"hover passes, the click counts", {openingRelease, hover(0), hover(4), clickLine(4)}, "Exit"},
        {"the line and the disabled take no click", {openingRelease, clickLine(2), clickLine(3), escape}, nullptr},
        {"dragged off the menu and released", {move(offWindows), rightUp(offWindows), escape}, nullptr},
        {"a press on our window outside it", {openingRelease, click(onForm)}, nullptr},
        {"a press anywhere else on the screen", {openingRelease, click(offWindows)}, nullptr},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        Backend->MouseMove(at.X, at.Y);
        // Each case starts with a right press on the panel. Its handler opens the menu, and the
        // case's steps run while the menu is open.
        Backend->MouseDown(at.X, at.Y, bbRight);
        Script(c.steps);
        App->ProcessMessages();
        // The press that closes the menu goes nowhere, and its release
        // neither: the form and the panel heard nothing.
        EXPECT_EQ(Take(), Clicked(c.clicked));
        EXPECT_FALSE(Menu->IsOpen());
        EXPECT_EQ(Mouse->Capture(), nullptr);
        // Keeps the next case's press from counting as a double click.
        Backend->Clock().Advance(1000);
    }
}

TEST_F(PopupMenuTest, DismissedWhenItsWindowLosesTheFocusOrGoesOrByCloseMenu)
{
    TForm* other = NewForm(50, 50);
    Form->Show();  // raised and focused again
    App->ProcessMessages();
    TTimer timer(nullptr);
    timer.SetEnabled(false);
    timer.SetInterval(100);
    // The timer switches itself off, then closes the menu from a tick that fires inside the menu's
    // own loop.
    timer.SetOnTimer([&](TObject*) {
        timer.SetEnabled(false);
        Menu->CloseMenu();
    });
    struct Case {
        const char* name;
        std::function<void()> dismiss;
    } cases[] = {
        {"another window took the focus", [&] { Backend->Focus(other->NativeWindow()); }},
        {"CloseMenu from a timer", [&] { timer.SetEnabled(true); }},
        {"its window hidden", [&] { Form->Hide(); }},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form->Show();
        Backend->Focus(Form->NativeWindow());
        App->ProcessMessages();
        Script({[&] {
            Backend->Key(VK_DOWN);
            // Down first selects a line, so each dismissal must close a menu that has a selection
            // and still choose nothing.
            c.dismiss();
        }});
        Menu->Popup(300, 200);
        EXPECT_FALSE(Menu->IsOpen());
        App->ProcessMessages();
        // Neither a click nor the Down key may reach the log.
        EXPECT_EQ(Take(), std::vector<std::string>{});
    }
}

// Another program holds the pointer: a menu open then would never hear a
// press outside it and keep the keys, so it does not open, by the Menu key
// or by Popup, and the keys stay the form's. Once the pointer is free it
// opens again.
TEST_F(PopupMenuTest, AMenuThatCannotHoldThePointerStaysShutAndLeavesTheKeys)
{
    Form->SetPopupMenu(Menu);
    Menu->SetOnPopup([this](TObject*) { Log.push_back("popup"); });
    // Makes every grab fail, as if another program held the pointer.
    Backend->RefuseGrabs(true);
    Script({});  // an open menu's loop would find no input and raise
    Backend->Key(VK_APPS);
    Backend->Key(VK_F5);
    App->ProcessMessages();
    Menu->Popup(300, 200);
    EXPECT_FALSE(Menu->IsOpen());
    EXPECT_EQ(App->MenuRouting()->Window(), nullptr);
    EXPECT_EQ(Window()->NativeWindow(), 0u) << "nothing left on the screen";
    Backend->Key(VK_F6);
    App->ProcessMessages();
    // OnPopup still runs, both for the menu key and for Popup, but the menu stays shut and every
    // key press and release reaches the form.
    EXPECT_EQ(Take(), (std::vector<std::string>{"key down 93", "popup", "key up 93", "key down 116", "key up 116",
                                                "popup", "key down 117", "key up 117"}));

    Backend->RefuseGrabs(false);
    bool opened = false;
    Script({[&] {
        // Once grabs work again, the menu key opens the menu, and it holds the grab while open.
        opened = Menu->IsOpen() && Backend->Grab() == Window()->NativeWindow();
        Backend->Key(VK_ESCAPE);
    }});
    Backend->Key(VK_APPS);
    App->ProcessMessages();
    EXPECT_TRUE(opened);
    EXPECT_FALSE(Menu->IsOpen());
}

TEST_F(PopupMenuTest, AMenuFreedWhileOpenEndsItsLoopAndLetsThePointerGo)
{
    TTimer timer(nullptr);
    timer.SetInterval(100);
    timer.SetOnTimer([&](TObject*) {
        timer.SetEnabled(false);
        // Freeing the menu from inside its own loop must end that loop.
        delete Menu;
    });
    Script({});
    Menu->Popup(300, 200);
    // No window is left receiving routed input, and the pointer is released.
    EXPECT_EQ(App->MenuRouting()->Window(), nullptr);
    EXPECT_EQ(Backend->Grab(), 0u);
    Backend->Key(VK_F5);
    App->ProcessMessages();
    // F5 afterwards reaches the form, and no item is clicked.
    EXPECT_EQ(Take(), (std::vector<std::string>{"key down 116", "key up 116"}));
}

TEST_F(PopupMenuTest, DrawsTheHighlightCheckKeysAndBackgroundInTheMenusColours)
{
    Menu->SetHighlightColor(0x804020);
    Menu->SetHighlightTextColor(clWhite);
    Menu->SetTextColor(clBlack);
    Menu->SetShortCutColor(0x0000C0);
    Menu->SetDisabledTextColor(0x00C000);
    Menu->SetBorderColor(0xC00000);
    TBitmap tile(2, 2);
    tile.Canvas()->Brush()->SetColor(0x30E0F0);
    tile.Canvas()->FillRect({0, 0, 2, 2});
    // A 2×2 tile copied into the menu's background picture. It is drawn tiled, under everything
    // else.
    Menu->Background()->Assign(&tile);
    // The colours found in a part of the open menu's back buffer.
    auto coloursIn = [this](TRect r) {
        std::set<TColor> found;
        const TPixelBuffer& b = Window()->BackBuffer()->Buffer;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                found.insert(PixelToColor(b.Row(y)[x]));
        return found;
    };
    std::set<TColor> selected, checked, keys, disabled, blank, edge;
    Script({[this] { Backend->Key(VK_DOWN); },
            [&] {
                // h is used here as the width of the check column at the left of each line.
                const int h = Menu->ItemHeight();
                TRect line0 = Window()->LineRect(0);
                TRect line1 = Window()->LineRect(1);
                TRect line3 = Window()->LineRect(3);
                TRect line4 = Window()->LineRect(4);
                const int w = Window()->Width();
                selected = coloursIn({line0.Right - 4, line0.Top + 1, line0.Right, line0.Bottom - 1});
                checked = coloursIn({line1.Left, line1.Top, line1.Left + h, line1.Bottom});
                keys = coloursIn({w / 2 + 20, line1.Top, line1.Right, line1.Bottom});
                disabled = coloursIn({line3.Left + h, line3.Top, line3.Right, line3.Bottom});
                // Exit carries no check, so its check column shows only the tiled background.
                blank = coloursIn({line4.Left, line4.Top, line4.Left + h, line4.Bottom});
                // One pixel in the middle of the top row, which must be the border colour.
                edge = coloursIn({w / 2, 0, w / 2 + 1, 1});
                Backend->Key(VK_ESCAPE);
            }});
    Menu->Popup(300, 200);
    EXPECT_EQ(selected, std::set<TColor>{0x804020});
    EXPECT_TRUE(checked.count(clBlack)) << "a check mark in the text colour";
    EXPECT_TRUE(keys.count(0x0000C0)) << "the key in its own colour";
    EXPECT_FALSE(keys.count(clBlack));
    EXPECT_TRUE(disabled.count(0x00C000));
    EXPECT_EQ(blank, std::set<TColor>{0x30E0F0}) << "the picture, tiled under all";
    EXPECT_EQ(edge, std::set<TColor>{0xC00000});
}

TEST_F(PopupMenuTest, ItemsKeepOneListAndGoWithTheirParent)
{
    TMenuItem* root = Menu->Items();
    auto captions = [root] {
        std::string s;
        for (int i = 0; i < root->Count(); ++i)
            s += root->Items(i)->Caption() + ",";
        return s;
    };
    ASSERT_EQ(captions(), "New game,Pause,-,Sound,Hidden,Exit,");
    TMenuItem* exit = root->Items(5);
    root->Insert(0, exit);  // moved, not doubled
    root->Delete(1);        // out of the list, not freed
    EXPECT_EQ(captions(), "Exit,Pause,-,Sound,Hidden,");
    auto* sub = new TMenuItem(nullptr);
    exit->Add(sub);
    // An item cannot be added under one of its own children, which would make a loop.
    EXPECT_THROW(sub->Add(exit), EInvalidOperation);
    // An insert index beyond the list's count raises EListError.
    EXPECT_THROW(root->Insert(9, sub), EListError);
    int before = Form->ComponentCount();
    // Freeing an item takes it out of its parent's list and out of Form's components.
    delete root->Items(1);  // freed: leaves the list
    EXPECT_EQ(captions(), "Exit,-,Sound,Hidden,");
    EXPECT_EQ(Form->ComponentCount(), before - 1);
    root->Clear();  // frees the items and theirs
    EXPECT_EQ(root->Count(), 0);
    // Pause was already freed, and Clear now frees Exit, the separator, Sound and Hidden, so Form
    // has 5 fewer components. New game was only taken out of the list and stays counted. sub has
    // no owner, so it was never counted.
    EXPECT_EQ(Form->ComponentCount(), before - 5);
}

// --- Context menus -------------------------------------------------------

TEST_F(PopupMenuTest, RightClickOpensTheMenuOfAControlADraggerMovesButADragDoesNot)
{
    auto* panel = new TCustomPanel(Form);
    panel->SetParent(Form);
    panel->SetBounds(0, 0, 400, 300);
    // The dragger moves the form along with a right drag on the panel, which covers the whole
    // form.
    auto* dragger = new TNuvMouseDragger(Form);
    dragger->SetDraggedControl(panel);
    panel->SetPopupMenu(Menu);
    std::vector<TPoint> asked;
    panel->SetOnContextPopup([&](TObject*, TPoint p, bool&) { asked.push_back(p); });
    struct Case {
        TPoint move;
        bool opens;
    } cases[] = {
        {{0, 0}, true}, {{4, -4}, true}, {{-3, 2}, true}, {{5, 0}, false}, {{0, -5}, false}, {{60, 40}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move.X * 1000 + c.move.Y);
        asked.clear();
        TPoint menuAt{-1, -1};
        Menu->SetOnPopup([&](TObject*) { Log.push_back("popup"); });
        Script({[&] {
            menuAt = {Window()->Left(), Window()->Top()};
            Backend->Key(VK_ESCAPE);
        }});
        const TPoint form{Form->Left(), Form->Top()};
        const TPoint press = At(panel, 200, 150);
        const TPoint release{press.X + c.move.X, press.Y + c.move.Y};
        Backend->MouseDown(press.X, press.Y, bbRight);
        App->ProcessMessages();
        Backend->MouseMove(release.X, release.Y);
        App->ProcessMessages();
        Backend->MouseUp(release.X, release.Y, bbRight);
        App->ProcessMessages();
        // The window followed the pointer all the way: the panel saw no move.
        EXPECT_EQ((TPoint{Form->Left(), Form->Top()}), (TPoint{form.X + c.move.X, form.Y + c.move.Y}));
        if (c.opens) {
            EXPECT_EQ(Take(), std::vector<std::string>{"popup"});
            // The form moved with the pointer, so the panel still sees the point it was pressed
            // at, (200, 150), even when the pointer moved a few pixels.
            EXPECT_EQ(asked, (std::vector<TPoint>{{200, 150}}));
            EXPECT_EQ(menuAt, release);
            // The opened menu records the panel that asked for it as its popup component.
            EXPECT_EQ(Menu->PopupComponent(), panel);
        } else {
            EXPECT_EQ(Take(), std::vector<std::string>{});
            EXPECT_TRUE(asked.empty());
        }
        EXPECT_FALSE(dragger->Dragging());
        Backend->Clock().Advance(1000);
    }
}

TEST_F(PopupMenuTest, OnContextPopupMayHandleTheClickItselfAndTheMenuIsLookedForUpTheParents)
{
    auto* outer = new TCustomPanel(Form);
    outer->SetParent(Form);
    outer->SetBounds(0, 0, 200, 200);
    outer->SetPopupMenu(Menu);
    auto* inner = new TCustomPanel(Form);
    inner->SetParent(outer);
    inner->SetBounds(20, 20, 100, 100);
    bool handle = false;
    // When the inner panel's handler sets handled, the menu is not shown. Otherwise the menu is
    // looked for up the parents and outer's menu opens.
    inner->SetOnContextPopup([&](TObject*, TPoint, bool& handled) { handled = handle; });
    Menu->SetOnPopup([&](TObject*) { Log.push_back("popup"); });
    for (bool handled : {true, false}) {
        SCOPED_TRACE(handled);
        handle = handled;
        Script({[this] { Backend->Key(VK_ESCAPE); }});
        TPoint p = At(inner, 10, 10);
        Backend->MouseDown(p.X, p.Y, bbRight);
        Backend->MouseUp(p.X, p.Y, bbRight);
        App->ProcessMessages();
        EXPECT_EQ(Take(), handled ? std::vector<std::string>{} : std::vector<std::string>{"popup"});
        Backend->Clock().Advance(1000);
    }
    delete Menu;
    // Freeing a menu clears the reference that any control still holds to it.
    EXPECT_EQ(outer->PopupMenu(), nullptr);
}

TEST_F(PopupMenuTest, MenuKeyAndShiftF10OpenTheFocusedControlsMenuAtTheWindowsCentre)
{
    auto* edit = new TEdit(Form);
    edit->SetParent(Form);
    edit->SetBounds(10, 10, 100, 20);
    edit->SetFocus();
    auto* editMenu = new TPopupMenu(Form);
    Add(editMenu, "Copy");
    editMenu->SetOnPopup([this](TObject*) { Log.push_back("edit menu"); });
    Menu->SetOnPopup([this](TObject*) { Log.push_back("form menu"); });
    Form->SetPopupMenu(Menu);
    // Key preview gives the form's OnKeyDown the key before the edit sees it, and setting key to 0
    // keeps the context menu from opening.
    Form->SetKeyPreview(true);
    bool formTakesIt = false;
    Form->SetOnKeyDown([&](TObject*, uint16_t& key, TShiftState) {
        if (formTakesIt)
            key = 0;
    });
    // Cleared so that only popup entries reach the log here.
    Form->SetOnKeyUp(nullptr);
    std::vector<TPoint> asked;
    edit->SetOnContextPopup([&](TObject*, TPoint p, bool&) { asked.push_back(p); });
    struct Case {
        int key;
        unsigned shift;
        bool editHasMenu;
        bool formTakesIt;
        const char* opened;
    } cases[] = {
        {VK_APPS, 0, true, false, "edit menu"},
        {VK_F10, kShift, true, false, "edit menu"},
        {VK_APPS, 0, false, false, "form menu"},  // up to the form
        {VK_F10, 0, true, false, nullptr},
        {VK_F10, kShift | kCtrl, true, false, nullptr},
        {VK_APPS, 0, true, true, nullptr},  // the form's preview took the key
    };
    // Centre of the form's 400×300 client area on screen, where a menu opened from the keyboard
    // appears.
    const TPoint centre{Form->Left() + 200, Form->Top() + 150};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key * 100 + c.shift * 10 + c.editHasMenu);
        asked.clear();
        edit->SetPopupMenu(c.editHasMenu ? editMenu : nullptr);
        formTakesIt = c.formTakesIt;
        TPoint at{-1, -1};
        Script({[&] {
            at = {App->MenuRouting()->Window()->Left(), App->MenuRouting()->Window()->Top()};
            Backend->Key(VK_ESCAPE);
        }});
        Backend->Key(c.key, c.shift);
        App->ProcessMessages();
        EXPECT_EQ(Take(), c.opened ? std::vector<std::string>{c.opened} : std::vector<std::string>{});
        if (c.opened) {
            EXPECT_EQ(at, centre);
            // Opened from the keyboard, the context request carries (-1, -1) instead of a pointer
            // position.
            EXPECT_EQ(asked, (std::vector<TPoint>{{-1, -1}}));
        }
    }
}

}  // namespace
}  // namespace nuv::testing
