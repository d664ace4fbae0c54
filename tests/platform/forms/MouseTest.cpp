// Pointer semantics: hit-testing through regions, enter/leave, capture,
// clicks and double clicks.
#include <string>

#include "platform/forms/HintWindow.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/Mouse.h"
#include "platform/forms/Panel.h"
#include "platform/system/WindowRgn.h"
#include "support/FormsFixture.h"

namespace nuv::testing {
namespace {

// A panel that also logs entry and leaving.
class Probe : public TCustomPanel {
public:
    // Names the panel, parents and places it, and registers it with the shared log, whose entries
    // the tests read as "Name:event".
    Probe(TComponent* owner, TWinControl* parent, const char* name, TRect bounds, MouseLog& log)
        : TCustomPanel(owner), FLog(log)
    {
        SetName(name);
        SetParent(parent);
        SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
        log.Watch(this);
    }
    // Entering and leaving go into the same log as the watched pointer events, so tests can check
    // the order of both together.
    void CMMouseEnter() override { FLog.Add(this, "enter"); }
    void CMMouseLeave() override { FLog.Add(this, "leave"); }

private:
    // Held by reference, so the log must outlive the probe.
    MouseLog& FLog;
};

// A form with two 50×50 probes side by side: A at (10, 10) and B at (100, 10) of its client area,
// both logging to Log.
class MouseTest : public FormsTest {
protected:
    MouseTest()
    {
        Form = NewForm();
        A = new Probe(Form, Form, "A", Bounds(10, 10, 50, 50), Log);
        B = new Probe(Form, Form, "B", Bounds(100, 10, 50, 50), Log);
    }
    void Run() { App->ProcessMessages(); }

    MouseLog Log;
    TForm* Form;
    Probe* A;
    Probe* B;
};

TEST_F(MouseTest, RegionLetsPressesThroughAndGraphicChildrenTakeThem)
{
    auto* back = new TImage(Form);
    back->SetName("Back");
    back->SetParent(Form);
    back->SetBounds(0, 0, 300, 200);
    Log.Watch(back);
    // Sent to the back, the image lies under A and B and takes presses that fall through A's
    // region.
    back->SendToBack();
    auto* label = new TLabel(Form);
    label->SetName("Label");
    label->SetParent(A);
    label->SetBounds(0, 0, 10, 10);
    Log.Watch(label);
    // A loses its middle: (20..30) x (20..30) of its own window.
    HRGN rgn = CreateRectRgn(0, 0, 50, 50);
    HRGN hole = CreateRectRgn(20, 20, 30, 30);
    // RGN_DIFF removes the hole from the square, leaving A a frame with a 10×10 gap in its middle.
    CombineRgn(rgn, rgn, hole, RGN_DIFF);
    DeleteObject(hole);
    SetWindowRgn(A, rgn, TRUE);

    struct Case {
        TPoint at;  // in A's client coordinates
        const char* expect;
    } cases[] = {{{25, 25}, "Back:down"}, {{5, 5}, "Label:down"}, {{40, 40}, "A:down"}};
    for (const Case& c : cases) {
        TPoint p = At(A, c.at.X, c.at.Y);
        Backend->MouseDown(p.X, p.Y);
        Backend->MouseUp(p.X, p.Y);
        Run();
        std::vector<std::string> downs;
        // Only presses are compared, because enter and leave entries depend on where the pointer
        // was before.
        for (const std::string& e : Log.Take())
            if (e.ends_with(":down"))
                downs.push_back(e);
        EXPECT_EQ(downs, std::vector<std::string>{c.expect}) << c.at.X << "," << c.at.Y;
        Backend->Clock().Advance(1000);  // no double clicks
    }
}

TEST_F(MouseTest, EnterAndLeaveFollowThePointerWhileCaptureKeepsTheMessages)
{
    TPoint a = At(A, 5, 5);
    TPoint b = At(B, 5, 5);
    Backend->MouseMove(a.X, a.Y);
    Backend->MouseDown(a.X, a.Y);
    Backend->MouseMove(b.X, b.Y);
    Backend->MouseUp(b.X, b.Y);  // released outside A: no click
    Run();
    // Enter and leave follow the pointer to B, but the capture A took on its press keeps the
    // release with A, so "A:up" comes last and B gets no press.
    EXPECT_EQ(Log.Take(), (std::vector<std::string>{"A:enter", "A:down", "A:leave", "B:enter", "A:up"}));
    EXPECT_EQ(Mouse->Capture(), nullptr);

    Backend->Clock().Advance(1000);
    Backend->MouseDown(b.X, b.Y);
    Backend->MouseMove(a.X, a.Y);
    Backend->MouseMove(b.X, b.Y);
    Backend->MouseUp(b.X, b.Y);  // came back: the click counts
    Run();
    // The release is back inside B, the window that took the press, so B gets its click before its
    // up.
    EXPECT_EQ(Log.Take(),
              (std::vector<std::string>{"B:down", "B:leave", "A:enter", "A:leave", "B:enter", "B:click", "B:up"}));
}

TEST_F(MouseTest, SecondPressWithinTheDoubleClickTimeIsADoubleClick)
{
    TPoint a = At(A, 5, 5);
    Backend->Click(a.X, a.Y);
    // The second press comes 100 ms inside the double-click time, so it is reported as "dblclick"
    // followed by "down2" instead of an ordinary down and click.
    Backend->Clock().Advance(TMouse::DoubleClickTime - 100);
    Backend->Click(a.X, a.Y);
    Run();
    EXPECT_EQ(Log.Take(), (std::vector<std::string>{"A:enter", "A:down", "A:click", "A:up", "A:dblclick",
                                                    "A:down2", "A:up"}));
    // One millisecond past the double-click time, the next press counts as a fresh single click.
    Backend->Clock().Advance(TMouse::DoubleClickTime + 1);
    Backend->Click(a.X, a.Y);
    Run();
    EXPECT_EQ(Log.Take(), (std::vector<std::string>{"A:down", "A:click", "A:up"}));
}

TEST_F(MouseTest, HintShowsAfterThePointerRestsAndHidesOnLeaving)
{
    A->SetHint("Turn left");
    A->SetShowHint(true);
    TPoint a = At(A, 5, 5);
    Backend->MouseMove(a.X, a.Y);
    Run();
    // Before the pause the hint window may not exist yet, and if it exists it must be hidden.
    EXPECT_TRUE(App->HintWindow() == nullptr || !App->HintWindow()->Visible());
    // Moving the clock by the hint pause alone has to show the hint, with no further pointer move.
    Backend->Clock().Advance(App->HintPause());
    ASSERT_NE(App->HintWindow(), nullptr);
    EXPECT_TRUE(App->HintWindow()->Visible());
    EXPECT_EQ(App->HintWindow()->Text(), "Turn left");
    TPoint b = At(B, 5, 5);
    Backend->MouseMove(b.X, b.Y);  // B shows no hint
    Run();
    EXPECT_FALSE(App->HintWindow()->Visible());
}

// A hint is never wider than the screen (1280 pixels here), however long or
// wide its text: it is cut with an ellipsis, and a text that fits is whole.
TEST_F(MouseTest, AHintIsNeverWiderThanTheScreen)
{
    std::string family;  // one emoji joined from four
    for (int i = 0; i < 1000; ++i)
        family += "\U0001F469\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466";
    const std::string kEllipsis = "\u2026";
    struct TCase {
        std::string Text;
        bool Cut;
    };
    // Four texts: 60000 wide letters; 1000 joined emoji; a short text padded with 300 spaces; and
    // a short text that fits.
    for (const TCase& c : {TCase{std::string(60000, 'W'), true}, TCase{family, true},
                           TCase{"High score: " + std::string(300, ' ') + " 12", true},
                           TCase{"High score: Ann 12", false}}) {
        // Shown near the right of the screen, so a wide hint must also move left to keep Left at 0
        // or more.
        App->ActivateHint({1000, 500}, c.Text);
        THintWindow* hint = App->HintWindow();
        ASSERT_NE(hint, nullptr);
        EXPECT_LE(hint->Width(), 1280) << c.Text.substr(0, 20);
        EXPECT_GE(hint->Left(), 0);
        if (c.Cut) {
            EXPECT_TRUE(hint->Text().ends_with(kEllipsis)) << c.Text.substr(0, 20);
            // What is kept before the ellipsis must be a prefix of the original, so the cut only
            // shortens the text.
            EXPECT_TRUE(c.Text.starts_with(hint->Text().substr(0, hint->Text().size() - kEllipsis.size())));
            // More than 1000 wide shows the text was cut near the screen's width, not long before
            // it.
            EXPECT_GT(hint->Width(), 1000);  // cut where it has to be, not far before
        } else {
            EXPECT_EQ(hint->Text(), c.Text);
        }
    }
}

}  // namespace
}  // namespace nuv::testing
