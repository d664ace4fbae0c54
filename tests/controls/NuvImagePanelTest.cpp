// Image panel and image button: the piece of the skin a button shows for its
// state, the pointer-driven state machine, fades and idle blinking.
#include "controls/NuvImagePanel.h"

#include <gtest/gtest.h>

#include "assets/Assets.h"
#include "support/FormsFixture.h"
#include "support/SkinPictures.h"

namespace nuv::testing {
namespace {

// Lays a 457×425 panel over a 470×440 lime form and a 33×32 button at (301, 212) on it, linked to
// the panel, so pixels no picture covers read lime.
class NuvImagePanelTest : public FormsTest {
protected:
    NuvImagePanelTest()
    {
        Form = NewForm(470, 440);
        Form->SetColor(clLime);
        Panel = new TNuvImagePanel(Form);
        Panel->SetParent(Form);
        Panel->SetBounds(0, 0, 457, 425);
        Button = NewButton(301, 212, 33, 32);
        Run();
    }

    TNuvImageButton* NewButton(int left, int top, int width, int height)
    {
        auto* button = new TNuvImageButton(Form);
        button->SetParent(Panel);
        button->SetBounds(left, top, width, height);
        button->SetImagePanel(Panel);
        button->SetButtonState(bskNone);
        return button;
    }

    void LoadMainSkin()
    {
        for (auto [which, setter] : {std::pair{apMainNormal, &TNuvImagePanel::SetImageNormal},
                                     {apMainPress, &TNuvImagePanel::SetImagePress},
                                     {apMainActive, &TNuvImagePanel::SetImageActive}}) {
            // Each local picture dies at the end of its iteration; the panel keeps its own copy,
            // as the copy check further down shows.
            TPicture picture;
            LoadAssetPicture(which, picture);
            (Panel->*setter)(&picture);
        }
        Run();
    }

    void Run() { App->ProcessMessages(); }
    // Each count advances the test clock by 800 ms, the button's default Interval, then processes
    // messages so the timer step and its repaint happen.
    void Tick(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            Backend->Clock().Advance(800);
        Run();
    }

    TColor Pixel(TControl* c, int x, int y) const
    {
        TPoint o = c->WindowOrigin();
        return PixelToColor(Form->BackBuffer()->Buffer.Row(o.Y + y)[o.X + x]);
    }

    // How many of the button's pixels differ from its piece of picture
    // (the parent's colour where the picture does not reach).
    int Mismatches(TNuvImageButton* button, const TPicture& picture) const
    {
        // Button Left and Top are relative to the panel, which sits at the form's origin, so
        // button pixel (x, y) is compared with picture pixel (Left + x, Top + y); 0 means an exact
        // match.
        auto ref = Rendered(picture);
        int wrong = 0;
        for (int y = 0; y < button->Height(); ++y)
            for (int x = 0; x < button->Width(); ++x) {
                int px = button->Left() + x, py = button->Top() + y;
                bool inside = px < ref->Width() && py < ref->Height();
                wrong += Pixel(button, x, y) != (inside ? ref->Canvas()->Pixel(px, py) : clLime);
            }
        return wrong;
    }

    TForm* Form;
    TNuvImagePanel* Panel;
    TNuvImageButton* Button;
};

TEST_F(NuvImagePanelTest, EachStateShowsItsPieceOfThePanelPicture)
{
    LoadMainSkin();
    // Without a large difference between the normal and pressed pieces, the zero counts below
    // could not tell the states apart.
    ASSERT_GT(Mismatches(Button, *Panel->ImagePress()), 100) << "the pressed piece should differ";
    struct Case {
        TButtonState state;
        TPicture* shown;
    } cases[] = {{bskNone, Panel->ImageNormal()},   {bskPress, Panel->ImagePress()},
                 {bskActive, Panel->ImageActive()}, {bskDisable, Panel->ImageNormal()},
                 {bskIdle, Panel->ImageNormal()},   {bskPress, Panel->ImagePress()}};
    // With no idle picture loaded, disable and idle both show the normal piece; the last press
    // case checks the way back from idle.
    for (const Case& k : cases) {
        SCOPED_TRACE(int(k.state));
        Button->SetButtonState(k.state);
        EXPECT_EQ(Mismatches(Button, *k.shown), 0);
    }
}

TEST_F(NuvImagePanelTest, PanelPaintsImageNormalAtItsCorner)
{
    LoadMainSkin();
    auto ref = Rendered(*Panel->ImageNormal());
    for (TPoint p : {TPoint{0, 0}, TPoint{200, 100}, TPoint{455, 424}})
        EXPECT_EQ(Pixel(Panel, p.X, p.Y), ref->Canvas()->Pixel(p.X, p.Y));
    EXPECT_EQ(Pixel(Panel, 456, 10), clLime);  // the last column lies beyond the picture
}

TEST_F(NuvImagePanelTest, ButtonBeyondThePictureShowsTheParentColour)
{
    LoadMainSkin();
    // The picture is 456 wide on a panel of 457: the button's last column
    // lies beyond it.
    auto* edge = NewButton(440, 390, 17, 30);
    Run();
    // Mismatches already expects lime in the column beyond the picture, so a count of 0 covers it;
    // the two pixel checks name that column explicitly.
    edge->SetButtonState(bskActive);
    EXPECT_EQ(Mismatches(edge, *Panel->ImageActive()), 0);
    EXPECT_EQ(Pixel(edge, 16, 0), clLime);
    EXPECT_EQ(Pixel(edge, 16, 29), clLime);
}

TEST_F(NuvImagePanelTest, PanelWithoutImageNormalLeavesButtonsUndrawn)
{
    TPicture press, active;
    LoadAssetPicture(apMainPress, press);
    LoadAssetPicture(apMainActive, active);
    Panel->SetImagePress(&press);
    Panel->SetImageActive(&active);
    // Press and active pictures are set but ImageNormal is not, and the button stays unpainted in
    // either state: its first and last pixels read lime.
    Run();
    for (TButtonState state : {bskPress, bskActive}) {
        Button->SetButtonState(state);
        EXPECT_EQ(Pixel(Button, 5, 5), clLime);
        EXPECT_EQ(Pixel(Button, 32, 31), clLime);
    }
}

TEST_F(NuvImagePanelTest, OnlyTheDesignerShowsOutlines)
{
    Panel->SetImageNormal(GrayPicture(457, 425, 60).get());
    auto* loose = NewButton(10, 10, 20, 20);
    loose->SetImagePanel(nullptr);
    Run();
    EXPECT_EQ(Pixel(Panel, 0, 0), RGB(60, 60, 60));
    Form->SetDesigning(true);
    Form->Invalidate();
    Run();
    // In design mode the panel and the linked button get a black pixel at both outer corners,
    // while the inside still shows the gray picture.
    for (TControl* c : {static_cast<TControl*>(Panel), static_cast<TControl*>(Button)}) {
        EXPECT_EQ(Pixel(c, 0, 0), clBlack);
        EXPECT_EQ(Pixel(c, c->Width() - 1, c->Height() - 1), clBlack);
        EXPECT_EQ(Pixel(c, 5, 5), RGB(60, 60, 60));
    }
    EXPECT_EQ(Pixel(loose, 0, 0), clLime) << "no panel: not even the outline";
}

TEST_F(NuvImagePanelTest, WritingAPictureCopiesItAndNullEmptiesIt)
{
    auto gray = GrayPicture(10, 10, 50);
    Panel->SetImageIdle(gray.get());
    // The setter stores a copy, not the caller's pointer; writing null leaves an empty picture
    // rather than a null one.
    EXPECT_NE(Panel->ImageIdle(), gray.get());
    EXPECT_EQ(Panel->ImageIdle()->Width(), 10);
    Panel->SetImageIdle(nullptr);
    EXPECT_TRUE(Panel->ImageIdle()->Empty());
}

TEST_F(NuvImagePanelTest, WritingTheSameStateRepaints)
{
    LoadMainSkin();
    Button->Canvas()->Brush()->SetColor(clRed);
    Button->Canvas()->Brush()->SetStyle(bsSolid);
    Button->Canvas()->FillRect({0, 0, 33, 32});
    // Writing bskNone, the state the button already has, must still repaint the normal piece over
    // the red fill.
    ASSERT_EQ(Pixel(Button, 3, 3), clRed);
    Button->SetButtonState(bskNone);
    EXPECT_EQ(Mismatches(Button, *Panel->ImageNormal()), 0);
}

// Pointer and Enabled events in turn, the state after them and the clicks.
TEST_F(NuvImagePanelTest, StateMachineFollowsThePointer)
{
    int clicks = 0;
    TButtonState duringClick = bskNone;
    Button->SetOnClick([&](TObject*) {
        ++clicks;
        duringClick = Button->ButtonState();
    });

    struct Case {
        const char* steps;  // E enter, L leave, D down, U up, 0 disable, 1 enable
        TButtonState after;
        int clicks;
        TButtonState duringClick;  // the look shown while OnClick runs
    } cases[] = {
        {"E", bskActive, 0, bskNone},         {"ED", bskPress, 0, bskNone},
        {"EDU", bskActive, 1, bskPress},      {"EL", bskNone, 0, bskNone},
        {"EDL", bskNone, 0, bskNone},         {"EDLU", bskNone, 0, bskNone},
        {"EDLE", bskActive, 0, bskNone},      {"EDLEU", bskActive, 1, bskActive},
        {"EDUDU", bskActive, 1, bskPress},    {"E0", bskDisable, 0, bskNone},
        {"0E", bskActive, 0, bskNone},        {"0EL", bskNone, 0, bskNone},
        {"0EDU", bskActive, 0, bskNone},      {"E01", bskNone, 0, bskNone},
        {"ED1", bskNone, 0, bskNone},
    };
    TPoint inside = At(Button, 16, 16), outside = At(Panel, 50, 50);
    // "EDLEU": leaving and returning while held keeps the press, so the release clicks while
    // showing the active look, not the pressed one "EDU" shows; releasing outside ("EDLU") gives
    // no click; a disabled button still turns active on entry ("0E") but never clicks ("0EDU");
    // writing Enabled true drops the look to none even with the pointer inside ("E01", "ED1").
    for (const Case& k : cases) {
        SCOPED_TRACE(k.steps);
        // Every case starts with the pointer outside, an enabled button and zero clicks; the 1000
        // ms step keeps clicks from two cases from joining into a double click.
        Backend->MouseMove(outside.X, outside.Y);
        Backend->Clock().Advance(1000);  // no double click across cases
        Run();
        Button->SetEnabled(true);
        clicks = 0;
        TPoint at = outside;
        bool held = false;
        for (const char* s = k.steps; *s; ++s) {
            switch (*s) {
            case 'E': at = inside; Backend->MouseMove(at.X, at.Y); break;
            case 'L': at = outside; Backend->MouseMove(at.X, at.Y); break;
            case 'D': Backend->MouseDown(at.X, at.Y); held = true; break;
            case 'U': Backend->MouseUp(at.X, at.Y); held = false; break;
            default: Run(); Button->SetEnabled(*s == '1'); break;
            }
            Run();
        }
        EXPECT_EQ(Button->ButtonState(), k.after);
        EXPECT_EQ(clicks, k.clicks);
        if (clicks) {
            EXPECT_EQ(duringClick, k.duringClick);
        }
        // Releases a button still held at the end of a case, so the next case starts with it up.
        if (held)
            Backend->MouseUp(outside.X, outside.Y);
    }
}

TEST_F(NuvImagePanelTest, EnterAndLeaveEventsComeBeforeTheLook)
{
    std::vector<TButtonState> seen;
    Button->SetOnMouseEnter([&] { seen.push_back(Button->ButtonState()); });
    Button->SetOnMouseLeave([&] { seen.push_back(Button->ButtonState()); });
    TPoint inside = At(Button, 16, 16), outside = At(Panel, 50, 50);
    Backend->MouseMove(inside.X, inside.Y);
    Backend->MouseMove(outside.X, outside.Y);
    Run();
    // Both handlers run before the look changes: entering sees none, leaving still sees active.
    EXPECT_EQ(seen, (std::vector<TButtonState>{bskNone, bskActive}));
    EXPECT_EQ(Button->ButtonState(), bskNone);
}

TEST_F(NuvImagePanelTest, PointerLooksShowAtOnce)
{
    LoadMainSkin();
    TPoint inside = At(Button, 10, 10);
    // With Smoothness still 0, each pointer look is painted in full on the next message pass, with
    // no timer tick; moving away while held shows the normal piece.
    Backend->MouseMove(inside.X, inside.Y);
    Run();
    EXPECT_EQ(Mismatches(Button, *Panel->ImageActive()), 0);
    Backend->MouseDown(inside.X, inside.Y);
    Run();
    EXPECT_EQ(Mismatches(Button, *Panel->ImagePress()), 0);
    TPoint away = At(Panel, 40, 40);
    Backend->MouseMove(away.X, away.Y);
    Run();
    EXPECT_EQ(Mismatches(Button, *Panel->ImageNormal()), 0);
    Backend->MouseUp(away.X, away.Y);
    Run();
}

TEST_F(NuvImagePanelTest, SettersKeepDefaultsAndRefuseBadValues)
{
    EXPECT_EQ(Button->Interval(), 800);
    EXPECT_EQ(Button->Timer()->Interval(), 800u);
    EXPECT_FALSE(Button->Timer()->Enabled()) << "no blink, no fade: nothing to tick for";
    EXPECT_EQ(Button->ShowIdleMod(), 3);
    EXPECT_FALSE(Button->ShowIdle());
    EXPECT_EQ(Button->Smoothness(), 0);
    EXPECT_EQ(Button->GlassCanvas()->Alpha(), 125);

    Button->SetSmoothness(40);
    // 256 and -1 lie outside 0..255 and are ignored, keeping 40; ShowIdleMod refuses only 0,
    // keeping 3, and takes -2.
    for (int bad : {256, -1})
        Button->SetSmoothness(bad);
    EXPECT_EQ(Button->Smoothness(), 40);
    Button->SetShowIdleMod(0);
    EXPECT_EQ(Button->ShowIdleMod(), 3);
    Button->SetShowIdleMod(-2);
    EXPECT_EQ(Button->ShowIdleMod(), -2);
    Button->SetInterval(250);
    EXPECT_EQ(Button->Timer()->Interval(), 250u);
}

TEST_F(NuvImagePanelTest, IdleLookTogglesEveryShowIdleModTicks)
{
    Panel->SetImageNormal(GrayPicture(457, 425, 10).get());
    Panel->SetImageIdle(GrayPicture(457, 425, 90).get());
    Button->SetShowIdle(true);
    const char* expected = "IIINNNIIIN";  // after ticks 0, 1, 2, ...
    // The look flips on each tick whose count is a multiple of ShowIdleMod 3, starting at tick 0:
    // idle at 0, normal at 3, idle at 6, normal at 9; gray 90 against gray 10 shows which picture
    // is painted.
    for (int i = 0; expected[i]; ++i) {
        Tick();
        EXPECT_EQ(Button->ButtonState(), expected[i] == 'I' ? bskIdle : bskNone) << "tick " << i;
        EXPECT_EQ(Pixel(Button, 4, 4), expected[i] == 'I' ? RGB(90, 90, 90) : RGB(10, 10, 10));
    }
    // Six ticks, two of them multiples of 3, leave pressed and active as they are.
    for (TButtonState held : {bskPress, bskActive}) {
        Button->SetButtonState(held);
        Tick(6);
        EXPECT_EQ(Button->ButtonState(), held);
    }
}

TEST_F(NuvImagePanelTest, IdleCounterWrapsAfter65535)
{
    Button->SetShowIdle(true);
    // TimerTick is called directly, without the clock, to reach the wrap quickly.
    for (int i = 0; i < 65535; ++i)
        Button->TimerTick(nullptr);
    ASSERT_EQ(Button->TickCount(), 65535);
    TButtonState before = Button->ButtonState();
    Button->TimerTick(nullptr);  // 65535 is a multiple of 3
    EXPECT_NE(Button->ButtonState(), before);
    // The count is tested before it steps: the tick at 65535 flips the look and wraps the count to
    // 0, and the tick at 0 flips it back.
    EXPECT_EQ(Button->TickCount(), 0);
    Button->TimerTick(nullptr);  // and so is 0
    EXPECT_EQ(Button->ButtonState(), before);
    Button->SetShowIdle(false);
    Button->TimerTick(nullptr);
    EXPECT_EQ(Button->TickCount(), 1);
}

// Flat gray levels make the blend readable from one channel: normal 100, active 200, pressed 50;
// each tick adds Smoothness 100 to the alpha.
class NuvImageButtonFadeTest : public NuvImagePanelTest {
protected:
    NuvImageButtonFadeTest()
    {
        Panel->SetImageNormal(GrayPicture(457, 425, 100).get());
        Panel->SetImageActive(GrayPicture(457, 425, 200).get());
        Panel->SetImagePress(GrayPicture(457, 425, 50).get());
        Button->SetSmoothness(100);
        Run();
    }
    uint8_t Level() { return GetRValue(Pixel(Button, 20, 20)); }
};

TEST_F(NuvImageButtonFadeTest, FadeStepsBySmoothnessUpTo255)
{
    Button->SetButtonState(bskActive);
    EXPECT_EQ(Level(), 100);  // alpha 0: the start look exactly
    for (int expected : {139, 178, 199}) {  // alpha 100, 200, 255 over 100 towards 200
        // Each level is (alpha × 200 + (256 − alpha) × 100) / 256: alpha 100 gives 35600 / 256 =
        // 139, 200 gives 178, and the cap 255 gives 51100 / 256 = 199, one short of the target.
        Tick();
        EXPECT_EQ(Level(), expected);
    }
    EXPECT_EQ(Button->GlassCanvas()->Alpha(), 255);
    Button->Canvas()->Brush()->SetColor(clRed);
    Button->Canvas()->FillRect({0, 0, 33, 32});
    Tick(2);
    EXPECT_EQ(Pixel(Button, 20, 20), clRed) << "a finished fade repaints nothing";
}

TEST_F(NuvImageButtonFadeTest, TimerRunsOnlyWhileAFadeOrABlinkHasSomethingToDo)
{
    for (int i = 0; i < 3; ++i)  // the first paint's fade to the normal look
        Tick();
    EXPECT_FALSE(Button->Timer()->Enabled());
    // A state change starts a fade and with it the timer, which stops once alpha reaches 255;
    // ShowIdle alone also switches it on and off.
    Button->SetButtonState(bskActive);
    EXPECT_TRUE(Button->Timer()->Enabled());
    for (int i = 0; i < 3; ++i)
        Tick();
    EXPECT_EQ(Level(), 199);
    EXPECT_FALSE(Button->Timer()->Enabled());
    Button->SetShowIdle(true);
    EXPECT_TRUE(Button->Timer()->Enabled());
    Button->SetShowIdle(false);
    EXPECT_FALSE(Button->Timer()->Enabled());
}

TEST_F(NuvImageButtonFadeTest, StateChangeMidFadeStartsFromTheTargetLook)
{
    Button->SetButtonState(bskActive);
    Tick();
    ASSERT_EQ(Level(), 139);
    Button->SetButtonState(bskPress);
    EXPECT_EQ(Level(), 200) << "jumps to the active look, then fades to pressed";
    Tick();
    // At alpha 100: (−15000 + 51200) >> 8 = 36200 >> 8 = 141.
    EXPECT_EQ(Level(), uint8_t(((50 - 200) * 100 + 200 * 256) >> 8));
}

TEST_F(NuvImageButtonFadeTest, IntervalZeroHoldsTheStartLook)
{
    // With Interval 0, five ticks leave the start look, 100.
    Button->SetInterval(0);
    Button->SetButtonState(bskActive);
    Tick(5);
    EXPECT_EQ(Level(), 100);
}

TEST_F(NuvImageButtonFadeTest, JpegSkinCannotFade)
{
    TPicture skin;
    LoadAssetPicture(apMainActive, skin);
    // This asset is refused with SChannelFormat, as in the glass canvas test, so the state change
    // that starts the fade throws.
    Panel->SetImageActive(&skin);
    try {
        Button->SetButtonState(bskActive);
        FAIL() << "no error";
    } catch (const EChannelError& e) {
        EXPECT_STREQ(e.what(), SChannelFormat);
    }
    Tick(3);  // the following paints show the start picture, unblended
    EXPECT_EQ(Level(), 100);
}

TEST_F(NuvImagePanelTest, PanelFreedFirstLeavesTheButtonHarmless)
{
    LoadMainSkin();
    auto* other = new TNuvImagePanel(Form);
    // The button is linked to a second panel that is then freed; the button clears its link, and
    // the setters and tick after that must run to the end with no panel.
    Button->SetImagePanel(other);
    delete other;
    EXPECT_EQ(Button->ImagePanel(), nullptr);
    Button->SetSmoothness(10);
    Button->SetButtonState(bskActive);
    Tick();
}

}  // namespace
}  // namespace nuv::testing
