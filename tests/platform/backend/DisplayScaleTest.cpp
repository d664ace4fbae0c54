// The logical-to-native mapping of high-density screens: scaled presents,
// outline rectangles, pointer positions, and how the factor is chosen.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/backend/DisplayScale.h"
#include "platform/backend/ScaleFactor.h"

namespace nuv::testing {
namespace {

// A buffer whose every pixel differs from its neighbours in all channels.
TPixelBuffer Noise(int w, int h)
{
    TPixelBuffer b;
    b.Resize(w, h);
    uint32_t seed = 12345;
    for (TPixel& p : b.Pixels) {
        // A linear congruential step; the upper 24 bits become the colour under an opaque alpha
        // byte.
        seed = seed * 1103515245u + 12345u;
        p = 0xFF000000u | (seed >> 8);
    }
    return b;
}

// A native target prefilled with one marker colour, so unwritten pixels show; pixels are stored
// row after row, Width to a row.
struct TNative {
    int Width, Height;
    std::vector<TPixel> Pixels;
    TNative(int w, int h) : Width(w), Height(h), Pixels(static_cast<size_t>(w * h), 0xFF00FF00u) {}
    TPixel At(int x, int y) const { return Pixels[static_cast<size_t>(y * Width + x)]; }
};

TEST(DisplayScale, NearestGivesEachLogicalPixelAnExactBlock)
{
    TPixelBuffer src = Noise(7, 5);
    for (int f : {1, 2, 3}) {
        TDisplayScale scale(f, sfNearest);
        TNative dst(7 * f, 5 * f);
        // The target is passed with its width twice and its height; with nearest scaling each
        // native pixel (x, y) must copy logical pixel (x / f, y / f), and the returned rectangle
        // is the whole scaled buffer.
        TRect written = scale.Present(src, src.BoundsRect(), dst.Pixels.data(), dst.Width, dst.Width, dst.Height);
        EXPECT_EQ(written, (TRect{0, 0, 7 * f, 5 * f}));
        for (int y = 0; y < dst.Height; ++y)
            for (int x = 0; x < dst.Width; ++x)
                ASSERT_EQ(dst.At(x, y), src.Row(y / f)[x / f]) << "factor " << f << " at " << x << "," << y;
    }
}

TEST(DisplayScale, PresentWritesOnlyTheDirtyRectangleClippedToBothImages)
{
    TPixelBuffer src = Noise(10, 10);
    TDisplayScale scale(2);
    TNative dst(15, 20);  // narrower than the scaled buffer
    // The logical rectangle from (6, 2) to (12, 4) doubles to (12, 4) to (24, 8) and is clipped to
    // the target's 15-pixel width, giving {12, 4, 15, 8}; every pixel outside it must keep the
    // marker colour.
    TRect written = scale.Present(src, {6, 2, 12, 4}, dst.Pixels.data(), dst.Width, dst.Width, dst.Height);
    EXPECT_EQ(written, (TRect{12, 4, 15, 8}));
    for (int y = 0; y < dst.Height; ++y)
        for (int x = 0; x < dst.Width; ++x)
            ASSERT_EQ(dst.At(x, y), written.Contains({x, y}) ? src.Row(y / 2)[x / 2] : 0xFF00FF00u) << x << "," << y;
}

TEST(DisplayScale, SmoothStaysWithinEachPixelsNeighbourhoodAndKeepsFlatAreas)
{
    // Four flat quadrants: inside them the smooth filter must change nothing,
    // at their borders it may only blend the colours that meet there.
    TPixelBuffer src;
    src.Resize(8, 8);
    const TPixel colours[4] = {0xFF102030u, 0xFFF0E0D0u, 0xFF00FF00u, 0xFF8080FFu};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            src.Row(y)[x] = colours[(y / 4) * 2 + x / 4];
    for (int f : {2, 3}) {
        TDisplayScale scale(f, sfSmooth);
        TNative dst(8 * f, 8 * f);
        scale.Present(src, src.BoundsRect(), dst.Pixels.data(), dst.Width, dst.Width, dst.Height);
        // Counts pixels that differ from nearest scaling, to prove the filter blended somewhere.
        int blended = 0;
        for (int y = 0; y < dst.Height; ++y)
            for (int x = 0; x < dst.Width; ++x) {
                blended += dst.At(x, y) != src.Row(y / f)[x / f];
                int lx = x / f, ly = y / f;
                // For each colour channel, the output must lie within one of the range spanned by
                // the logical pixel's 3 x 3 neighbourhood, clipped at the buffer's edges; where
                // that range is a single value the output must equal it within one.
                for (int shift : {0, 8, 16}) {
                    int lo = 255, hi = 0;
                    for (int sy = std::max(ly - 1, 0); sy <= std::min(ly + 1, 7); ++sy)
                        for (int sx = std::max(lx - 1, 0); sx <= std::min(lx + 1, 7); ++sx) {
                            int c = static_cast<int>((src.Row(sy)[sx] >> shift) & 0xFF);
                            lo = std::min(lo, c);
                            hi = std::max(hi, c);
                        }
                    int got = static_cast<int>((dst.At(x, y) >> shift) & 0xFF);
                    ASSERT_GE(got, lo - 1) << x << "," << y;
                    ASSERT_LE(got, hi + 1) << x << "," << y;
                    if (lo == hi) {  // flat surroundings, edges of the buffer included
                        ASSERT_NEAR(got, lo, 1) << x << "," << y;
                    }
                }
                // The alpha byte must stay fully opaque.
                ASSERT_EQ(dst.At(x, y) >> 24, 0xFFu);
            }
        EXPECT_GT(blended, 0) << "the smooth filter blended nothing at factor " << f;
    }
}

TEST(DisplayScale, OutlineRectanglesAndWindowsGrowByTheFactor)
{
    TDisplayScale scale(3);
    // Every coordinate is multiplied by 3, negative ones and zero-width rectangles included: 457 x
    // 425 becomes 1371 x 1275.
    std::vector<TRect> outline = {{0, 0, 457, 425}, {10, 1, 447, 2}, {-2, 5, 0, 6}};
    std::vector<TRect> expected = {{0, 0, 1371, 1275}, {30, 3, 1341, 6}, {-6, 15, 0, 18}};
    EXPECT_EQ(scale.ToNative(outline), expected);
    EXPECT_EQ(scale.ToNative(TPoint{-4, 7}), (TPoint{-12, 21}));
}

TEST(DisplayScale, PointerPositionsMapToTheLogicalPixelTheyFallIn)
{
    struct Case {
        int factor;
        TPoint native, logical;
    };
    // Division rounds toward negative infinity: at factor 3 native -1 and -3 both give logical -1,
    // and -4 gives -2, while at factor 2 native 913 gives 456.
    const Case cases[] = {
        {2, {913, 849}, {456, 424}},  // the last native pixel: the last logical pixel of a 457 x 425 window
        {2, {914, 850}, {457, 425}},  // one past it: outside
        {2, {1, 3}, {0, 1}},          // odd coordinates
        {3, {5, 6}, {1, 2}},
        {3, {-1, -3}, {-1, -1}},  // left of and above the screen's origin
        {3, {-4, 0}, {-2, 0}},
        {1, {-7, 9}, {-7, 9}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TDisplayScale(c.factor).ToLogical(c.native), c.logical)
            << "factor " << c.factor << " at " << c.native.X << "," << c.native.Y;
}

TEST(ScaleFactor, VariableThenXftDpiThenGdkScale)
{
    struct Case {
        const char* scaleVar;
        const char* resources;
        const char* gdk;
        int factor;
        bool complains;
    };
    // Fields are the scale variable, the X resources and GDK_SCALE, in that order: a valid
    // variable wins outright, and an invalid one is reported and gives 1 without looking further;
    // an accepted Xft.dpi of 191 gives 1, 192 gives 2, 288 gives 3, and 960 stays at 3; GDK_SCALE
    // counts only where no Xft.dpi was accepted.
    const Case cases[] = {
        {nullptr, "", nullptr, 1, false},
        {"2", "Xft.dpi:\t288\n", "1", 2, false},
        {"3", "", nullptr, 3, false},
        {"", "", nullptr, 1, false},  // set but empty counts as unset
        {"4", "Xft.dpi:\t192\n", nullptr, 1, true},
        {"0", "", nullptr, 1, true},
        {"2x", "", nullptr, 1, true},
        {" 2", "", nullptr, 1, true},
        {nullptr, "Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", nullptr, 2, false},
        {nullptr, "Xft.dpi:\t191\n", "3", 1, false},  // the desktop's resolution wins over GDK_SCALE
        {nullptr, "Xft.dpi: 288.0\n", nullptr, 3, false},
        {nullptr, "Xft.dpi:\t96", nullptr, 1, false},
        {nullptr, "Xft.dpi:\tlots\n", "2", 2, true},  // no number: said, and as if unset
        {nullptr, "Xft.dpi:\t288 \r\n", nullptr, 3, false},
        {nullptr, "Xft.dpi:\t960\n", nullptr, 3, false},
        // Read strictly: a number within what screens have, nothing after it.
        {nullptr, "Xft.dpi:\t99999\n", nullptr, 1, true},
        {nullptr, "Xft.dpi:\t288abc\n", nullptr, 1, true},
        {nullptr, "Xft.dpi:\t961\n", nullptr, 1, true},
        {nullptr, "Xft.dpi:\t23\n", nullptr, 1, true},
        {nullptr, "Xft.dpi:\tinf\n", nullptr, 1, true},
        {nullptr, "Xft.dpi:\t0x120\n", nullptr, 1, true},
        {nullptr, "Xft.dpi:\t-288\n", nullptr, 1, true},
        {nullptr, "Xft.dpi:\t2.8.8\n", nullptr, 1, true},
        {nullptr, "Xft.dpi:\n", nullptr, 1, true},
        {nullptr, "Xft.dpi:\t99999\n", "2", 2, true},  // refused, then GDK_SCALE
        {nullptr, "Xcursor.size:\t48\n", "2", 2, false},
        {nullptr, "", "7", 1, true},
    };
    for (const Case& c : cases) {
        TScaleChoice choice = ChooseScale(c.scaleVar, c.resources, c.gdk);
        EXPECT_EQ(choice.Factor, c.factor) << (c.scaleVar ? c.scaleVar : "-") << " | " << c.resources;
        EXPECT_EQ(!choice.Problem.empty(), c.complains) << choice.Problem;
        // No problem text may span more than one line.
        EXPECT_EQ(choice.Problem.find('\n'), std::string::npos);
    }
    // A problem quotes the refused value and says what was done about it.
    EXPECT_EQ(ChooseScale("5", "", nullptr).Problem, "NUVBRIKKO_SCALE=\"5\" is not a scale of 1, 2 or 3; running at 1");
    // Control bytes in the quoted value, here a line break and an escape, each show as '?'.
    EXPECT_EQ(ChooseScale(nullptr, "", "2\n\x1b[31m").Problem,
              "GDK_SCALE=\"2??[31m\" is not a scale of 1, 2 or 3; running at 1");
    EXPECT_EQ(ChooseScale(nullptr, "Xft.dpi:\t288abc\n", nullptr).Problem,
              "Xft.dpi \"288abc\" is not a resolution from 24 to 960; ignored");
    // A value longer than 32 characters is cut to its first 32, followed by "...".
    EXPECT_EQ(ChooseScale(std::string(100, '9').c_str(), "", nullptr).Problem,
              "NUVBRIKKO_SCALE=\"" + std::string(32, '9') + "...\" is not a scale of 1, 2 or 3; running at 1");
}

TEST(ScaleFactor, TheLargestScaleThatFitsTheScreen)
{
    struct Case {
        int asked;
        TPoint area;
        int factor;
    };
    // The window is 460 x 425 logical pixels, so factor 3 needs 1380 x 1275 and factor 2 needs 920
    // x 850; the result counts down from the asked factor and stays at 1 when nothing fits.
    const TPoint window{460, 425};
    const Case cases[] = {
        {3, {1280, 1024}, 2},  // 1380 rows do not fit 1024
        {3, {1920, 1200}, 2},
        {3, {1920, 1275}, 3},  // exactly
        {3, {1380, 1274}, 2},  // one row short
        {2, {1280, 1024}, 2},
        {2, {900, 1024}, 1},
        {2, {400, 300}, 1},    // nothing fits: 1 all the same
        {1, {4000, 4000}, 1},  // never above what was asked
    };
    for (const Case& c : cases)
        EXPECT_EQ(LargestScaleThatFits(c.asked, window, c.area), c.factor)
            << c.asked << " in " << c.area.X << "x" << c.area.Y;
}

}  // namespace
}  // namespace nuv::testing
