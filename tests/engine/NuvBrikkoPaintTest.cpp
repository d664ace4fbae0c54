// Board and preview painting, checked pixel by pixel on the controls' bitmaps.
#include <gtest/gtest.h>

#include "engine/NuvBrikko.h"
#include "support/GameRig.h"

using namespace nuv;
using nuv::testing::BoxColor;
using nuv::testing::GameRig;

namespace {

constexpr TColor kShadow = 0x123456;
constexpr TColor kBackground = 0x00C0FF;

struct Painting : ::testing::Test {
    GameRig rig{{"000010000"}};

    void SetUp() override
    {
        rig.game->SetShadowColor(kShadow);
        rig.game->SetDisplayColor(kBackground);
    }
    // One box of colour index 3 at cell (2, 3) of the board.
    void PaintOneBox()
    {
        rig.game->Board().SetCell(2, 3, 3);
        rig.game->NewGame();  // empties the board; set it again and repaint
        rig.game->PauseGame();
        rig.game->Board().SetCell(2, 3, 3);
        rig.game->TurnLeft();  // composes and repaints; the single box is unchanged by turning
    }
};

}  // namespace

TEST_F(Painting, EmptyBoardShowsTheBackgroundColourOnly)
{
    for (int y = 0; y < 320; y += 31)
        for (int x = 0; x < 160; x += 17)
            EXPECT_EQ(rig.BoardPixel(x, y), kBackground) << x << "," << y;
}

TEST_F(Painting, ABoxCastsAShadowBandRightOfItAndBelowIt)
{
    PaintOneBox();
    const int left = 2 * 16, top = 3 * 16;
    EXPECT_EQ(rig.BoardPixel(left, top), BoxColor(3));
    EXPECT_EQ(rig.BoardPixel(left + 15, top + 15), BoxColor(3));
    const struct {
        int x, y;
        TColor color;
    } samples[] = {
        {left + 16, top + 1, kBackground},   // the band starts Shadow pixels down
        {left + 16, top + 2, kShadow},       // right band, first column
        {left + 17, top + 17, kShadow},      // the corner
        {left + 18, top + 10, kBackground},  // right band is 2 wide
        {left + 1, top + 16, kBackground},   // the band below starts 2 right
        {left + 2, top + 16, kShadow},
        {left + 10, top + 18, kBackground},  // below band is 2 high
    };
    for (const auto& s : samples)
        EXPECT_EQ(rig.BoardPixel(s.x, s.y), s.color) << s.x << "," << s.y;
}

TEST_F(Painting, ZeroShadowHidesUnderItsBox)
{
    rig.game->SetShadow(0);
    PaintOneBox();
    EXPECT_EQ(rig.BoardPixel(2 * 16 + 16, 3 * 16 + 5), kBackground);
    EXPECT_EQ(rig.BoardPixel(2 * 16 + 5, 3 * 16 + 16), kBackground);
}

TEST_F(Painting, ShadowColourTakesEffectAtTheNextPainting)
{
    PaintOneBox();
    rig.game->SetShadowColor(clBlack);
    EXPECT_EQ(rig.BoardPixel(2 * 16 + 16, 3 * 16 + 5), kShadow);
    rig.game->MoveLeft();
    EXPECT_EQ(rig.BoardPixel(2 * 16 + 16, 3 * 16 + 5), clBlack);
}

TEST_F(Painting, PreviewShowsThePatternFromTheTopLeft)
{
    rig.game->SetNextDisplayColor(kBackground);
    rig.game->NewGame();  // "000010000": the one box lies in the middle cell
    for (int x = 0; x < 48; x += 5)
        EXPECT_EQ(rig.NextPixel(x, 10), kBackground) << x;  // top row stays background
    EXPECT_NE(rig.NextPixel(16 + 8, 16 + 8), kBackground);
    EXPECT_EQ(rig.NextPixel(32 + 1, 16 + 8), kShadow);
}

TEST_F(Painting, BackgroundPicturesAreDrawnUnscaledAtTheOrigin)
{
    TPicture background;
    TBitmap* bitmap = background.Bitmap();
    bitmap->SetSize(160, 320);
    bitmap->Canvas()->Brush()->SetColor(clNavy);
    bitmap->Canvas()->FillRect({0, 0, 160, 320});
    bitmap->Canvas()->Brush()->SetColor(clYellow);
    bitmap->Canvas()->FillRect({0, 0, 1, 1});
    rig.game->SetBGImage(&background);
    EXPECT_EQ(rig.BoardPixel(0, 0), clYellow);
    EXPECT_EQ(rig.BoardPixel(1, 0), clNavy);
    EXPECT_EQ(rig.BoardPixel(159, 319), clNavy);

    rig.game->SetBGImage(nullptr);
    EXPECT_TRUE(rig.game->BGImage()->Empty());
    EXPECT_EQ(rig.BoardPixel(0, 0), kBackground);
}

TEST(PaintingWithoutBoxes, PaintsNothingAtAll)
{
    GameRig rig;
    rig.game->SetBoxes(nullptr);
    TCanvas* canvas = rig.display->Canvas();
    canvas->Brush()->SetColor(clFuchsia);
    canvas->FillRect({0, 0, 160, 320});
    rig.next->Canvas()->Brush()->SetColor(clFuchsia);
    rig.next->Canvas()->FillRect({0, 0, 49, 49});
    rig.game->SetDisplayColor(clBlack);
    rig.game->NewGame();
    EXPECT_EQ(rig.BoardPixel(80, 160), clFuchsia);
    EXPECT_EQ(rig.NextPixel(20, 20), clFuchsia);
}

TEST(PaintingInDesign, FillsTheControlBlackFirst)
{
    GameRig rig;
    rig.game->SetDesigning(true);
    rig.next->Canvas()->Brush()->SetColor(clFuchsia);
    rig.next->Canvas()->FillRect({0, 0, 49, 49});
    rig.game->PaintNext();
    EXPECT_EQ(rig.NextPixel(48, 48), clBlack);  // outside the preview area
    EXPECT_EQ(rig.NextPixel(10, 10), clWhite);
}
