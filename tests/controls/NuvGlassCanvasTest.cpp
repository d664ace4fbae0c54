// The glass canvas: alpha clamping, what PaintTo composes and copies, and
// which pictures it can lay over a background.
#include "controls/NuvGlassCanvas.h"

#include <gtest/gtest.h>

#include "assets/Assets.h"
#include "support/SkinPictures.h"

namespace nuv::testing {
namespace {

// Turns the outcome of SetRealPicture into a string: the message of the EChannelError it throws,
// or an empty string when it returns normally, so the cases below can compare it with
// SChannelFormat and SChannelDepth; any other exception still escapes to the test.
std::string RealPictureError(TNuvGlassCanvas& glass, const TPicture& picture)
{
    try {
        glass.SetRealPicture(&picture);
    } catch (const EChannelError& e) {
        return e.what();
    }
    return "";
}

TEST(NuvGlassCanvasTest, AlphaStartsAt125AndIsClamped)
{
    TNuvGlassCanvas glass(nullptr);
    EXPECT_EQ(glass.Alpha(), 125);
    // Each pair is a value written and the value read back: 300 is cut to 255, -5 is raised to 0,
    // and 77 lies inside 0..255 and is kept.
    for (auto [written, stored] : {std::pair{300, 255}, {-5, 0}, {77, 77}}) {
        glass.SetAlpha(written);
        EXPECT_EQ(glass.Alpha(), stored);
    }
}

TEST(NuvGlassCanvasTest, PaintToBlendsPictureOverBackground)
{
    // The expected results fit (alpha × picture + (256 − alpha) × background) / 256: 200 over 100
    // at 128 gives (25600 + 12800) / 256 = 150, and alpha 255 never shows the picture exactly,
    // since 255 over 0 gives 65025 / 256 = 254.
    struct Case {
        uint8_t picture, background;
        int alpha;
        uint8_t result;
    } cases[] = {{200, 100, 128, 150}, {255, 0, 255, 254}, {0, 255, 255, 0}, {200, 100, 0, 100}};
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << int(k.picture) << " over " << int(k.background) << " at " << k.alpha);
        TNuvGlassCanvas glass(nullptr);
        glass.SetBackGround(GrayPicture(4, 3, k.background).get());
        glass.SetRealPicture(GrayPicture(4, 3, k.picture).get());
        glass.SetAlpha(k.alpha);
        TBitmap target(4, 3);
        glass.PaintTo({0, 0}, {0, 0, 4, 3}, target.Canvas(), {0, 0, 4, 3});
        EXPECT_EQ(target.Canvas()->Pixel(0, 0), RGB(k.result, k.result, k.result));
        EXPECT_EQ(target.Canvas()->Pixel(3, 2), RGB(k.result, k.result, k.result));
    }
}

TEST(NuvGlassCanvasTest, ButtonPieceIsShiftedToTheCornerAndOnlyItIsBlended)
{
    // Pictures the size of the main skin whose pixels tell where they lie.
    auto where = [](int x, int y) { return (x / 8 + y / 8) % 4; };
    std::vector<TColor> front{clRed, clLime, clBlue, clWhite};
    std::vector<TColor> back{clBlack, clGray, clMaroon, clNavy};
    // Each 8×8 block takes palette index (x / 8 + y / 8) % 4, so a pixel's colour tells which
    // block it came from; point (301, 212) lies in block 37 + 26 = 63, index 3.
    auto background = PalettedPicture(456, 426, back, where);
    auto picture = PalettedPicture(456, 426, front, where);
    TNuvGlassCanvas glass(nullptr);
    glass.SetBackGround(background.get());
    glass.SetRealPicture(picture.get());
    glass.SetAlpha(255);
    TBitmap target(40, 40);
    // The offset (-301, -212) brings picture point (301, 212), the button's spot in the image
    // panel tests, to the target's origin; the whole 40×40 rectangle gets background, but only the
    // 33×32 rectangle given last is blended.
    glass.PaintTo({-301, -212}, {0, 0, 40, 40}, target.Canvas(), {0, 0, 33, 32});
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            size_t i = size_t(where(x + 301, y + 212));
            TColor p = front[i], b = back[i];
            auto mix = [](uint8_t pc, uint8_t bc) { return uint8_t((255 * pc + bc) / 256); };
            TColor c = x < 33 && y < 32 ? RGB(mix(GetRValue(p), GetRValue(b)), mix(GetGValue(p), GetGValue(b)),
                                              mix(GetBValue(p), GetBValue(b)))
                                        : b;
            // ASSERT stops at the first wrong pixel instead of reporting up to 1600 failures.
            ASSERT_EQ(target.Canvas()->Pixel(x, y), c) << x << "," << y;
        }
}

TEST(NuvGlassCanvasTest, OnlyPalettedPicturesCanBeLaidOver)
{
    TNuvGlassCanvas glass(nullptr);
    TPicture skin;
    LoadAssetPicture(apMainNormal, skin);
    EXPECT_EQ(RealPictureError(glass, skin), SChannelFormat);
    EXPECT_EQ(glass.RealPicture()->Width(), 456);  // kept, though not converted
    EXPECT_FALSE(glass.Picture()->Allocated());

    TPicture deep;
    deep.SetGraphic(std::make_unique<TBitmap>(5, 5));
    static_cast<TBitmap*>(deep.Graphic())->SetPixelFormat(pf24bit);
    EXPECT_EQ(RealPictureError(glass, deep), SChannelDepth);

    // The gray test picture is accepted and gives an allocated Picture; an empty TPicture is
    // accepted too and leaves Picture unallocated again.
    EXPECT_EQ(RealPictureError(glass, *GrayPicture(5, 5, 9)), "");
    EXPECT_TRUE(glass.Picture()->Allocated());
    EXPECT_EQ(RealPictureError(glass, TPicture()), "");
    EXPECT_FALSE(glass.Picture()->Allocated());
}

TEST(NuvGlassCanvasTest, FailedConversionPaintsTheBackgroundAlone)
{
    TNuvGlassCanvas glass(nullptr);
    TPicture skin;
    LoadAssetPicture(apMainActive, skin);
    glass.SetBackGround(GrayPicture(6, 6, 40).get());
    // The refusal comes before the alpha is set, so the paint below shows a canvas with a
    // background and no usable picture: gray 40 unchanged even at alpha 200.
    EXPECT_THROW(glass.SetRealPicture(&skin), EChannelError);
    glass.SetAlpha(200);
    TBitmap target(6, 6);
    glass.PaintTo({0, 0}, {0, 0, 6, 6}, target.Canvas(), {0, 0, 6, 6});
    EXPECT_EQ(target.Canvas()->Pixel(5, 5), RGB(40, 40, 40));
}

TEST(NuvGlassCanvasTest, PictureFollowsRealPictureOnly)
{
    TNuvGlassCanvas glass(nullptr);
    TChannel other(false);
    other.SetSize({2, 2});
    other.SetAllocated(true);
    // Picture is not taken from a direct write, only from RealPicture, while Mask does take the
    // written channel.
    glass.SetPicture(&other);
    EXPECT_FALSE(glass.Picture()->Allocated());
    glass.SetMask(&other);
    EXPECT_TRUE(glass.Mask()->Allocated());
}

TEST(NuvGlassCanvasTest, EmptyBackgroundPaintsNothing)
{
    TNuvGlassCanvas glass(nullptr);
    TBitmap target(2, 2);
    target.Canvas()->Brush()->SetColor(clLime);
    target.Canvas()->FillRect({0, 0, 2, 2});
    // With no background set, PaintTo leaves the target as it was, so the lime fill survives.
    glass.PaintTo({0, 0}, {0, 0, 2, 2}, target.Canvas(), {0, 0, 2, 2});
    EXPECT_EQ(target.Canvas()->Pixel(1, 1), clLime);
}

}  // namespace
}  // namespace nuv::testing
