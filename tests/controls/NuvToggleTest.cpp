// The on/off toggle: what flips it, what it reports, and how it shows.
#include "controls/NuvToggle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/FormsFixture.h"

namespace nuv::testing {
namespace {

class NuvToggleTest : public FormsTest {
protected:
    NuvToggleTest()
    {
        Form = NewForm(300, 60);
        Form->SetColor(clLime);
        Toggle = new TNuvToggle(Form);
        Toggle->SetParent(Form);
        Toggle->SetBounds(20, 10, 200, 20);
        Toggle->SetCaption("Sound");
        // The change handler reads Checked while it runs, so the log records the new state.
        Toggle->SetOnChange([this](TObject*) { Events.push_back(Toggle->Checked() ? "change:on" : "change:off"); });
        Toggle->SetOnClick([this](TObject*) { Events.push_back("click"); });
        App->ProcessMessages();
    }

    void ClickAt(int x)
    {
        // y = 10 is the middle row of the 20-pixel-high toggle.
        TPoint p = At(Toggle, x, 10);
        Backend->Click(p.X, p.Y);
        App->ProcessMessages();
    }
    // The pixels of the control from column left to column right.
    std::vector<TColor> Pixels(int left, int right) const
    {
        std::vector<TColor> seen;
        TPoint o = Toggle->WindowOrigin();
        for (int y = 0; y < Toggle->Height(); ++y)
            for (int x = left; x < right; ++x)
                seen.push_back(PixelToColor(Form->BackBuffer()->Buffer.Row(o.Y + y)[o.X + x]));
        return seen;
    }

    TForm* Form;
    TNuvToggle* Toggle;
    std::vector<std::string> Events;
};

// On the box or on the caption alike; the change is told before the click.
TEST_F(NuvToggleTest, AClickFlipsItAndTellsTheChange)
{
    ClickAt(10);
    EXPECT_TRUE(Toggle->Checked());
    ClickAt(40);
    EXPECT_FALSE(Toggle->Checked());
    EXPECT_EQ(Events, (std::vector<std::string>{"change:on", "click", "change:off", "click"}));
}

TEST_F(NuvToggleTest, SettingItTellsNothingAndToggleTellsTheChange)
{
    // SetChecked is silent; Toggle fires OnChange but logs no click.
    Toggle->SetChecked(true);
    EXPECT_TRUE(Events.empty());
    Toggle->Toggle();
    EXPECT_FALSE(Toggle->Checked());
    EXPECT_EQ(Events, std::vector<std::string>{"change:off"});
}

TEST_F(NuvToggleTest, TheBoxShowsTheStateAndTheFrameTheSelection)
{
    // Columns 0..23 count as the box and 24..199 as the caption; these off, unselected pixels are
    // the baseline the later looks are checked against.
    const std::vector<TColor> off = Pixels(0, 24), caption = Pixels(24, 200);
    EXPECT_NE(caption, std::vector<TColor>(caption.size(), clLime)) << "the caption is drawn";
    Toggle->SetChecked(true);
    App->ProcessMessages();
    // Checking changes only the box; selecting changes the caption columns; clearing both brings
    // back the first pixels exactly.
    EXPECT_NE(Pixels(0, 24), off);
    EXPECT_EQ(Pixels(24, 200), caption);
    Toggle->SetSelected(true);
    App->ProcessMessages();
    EXPECT_NE(Pixels(24, 200), caption);
    Toggle->SetSelected(false);
    Toggle->SetChecked(false);
    App->ProcessMessages();
    EXPECT_EQ(Pixels(0, 24), off);
    EXPECT_EQ(Pixels(24, 200), caption);
}

}  // namespace
}  // namespace nuv::testing
