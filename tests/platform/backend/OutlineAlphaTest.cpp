// The outline as alpha: opaque inside the outline's rectangles (which may
// overlap), all zero outside, and only the rectangle asked made right.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/OutlineAlpha.h"

namespace nuv::testing {
namespace {

constexpr TPixel kColour = 0x00336699;  // what a present leaves: a colour, any alpha

// Each pixel as 'o' (opaque, colour kept), '.' (all zero) or '?' (else), a row a line.
std::string Picture(const std::vector<TPixel>& pixels, int width)
{
    std::string out;
    for (size_t i = 0; i < pixels.size(); ++i) {
        out += pixels[i] == (kColour | 0xFF000000u) ? 'o' : pixels[i] == 0 ? '.' : '?';
        if ((i + 1) % static_cast<size_t>(width) == 0)
            out += '\n';
    }
    return out;
}

struct TCase {
    const char* Name;
    std::vector<TRect> Outline;
    TRect Dirty;
    const char* Expected;
};

TEST(OutlineAlpha, OpaqueInsideTheOutlineAndNothingOutsideOnlyWhereAsked)
{
    const TCase cases[] = {
        {"no outline: all opaque", {}, {0, 0, 6, 3}, "oooooo\noooooo\noooooo\n"},
        {"overlapping and touching rectangles",
         {{1, 0, 3, 2}, {2, 1, 5, 3}, {5, 2, 6, 3}},
         {0, 0, 6, 3},
         ".oo...\n.oooo.\n..oooo\n"},
        {"beyond the image is cut", {{-2, -1, 2, 9}}, {0, 0, 6, 3}, "oo....\noo....\noo....\n"},
        {"only the dirty rectangle changes", {{0, 0, 6, 3}}, {2, 1, 4, 2}, "??????\n??oo??\n??????\n"},
        {"an empty outline hides it all", {{0, 0, 0, 0}}, {0, 0, 6, 3}, "......\n......\n......\n"},
    };
    for (const TCase& c : cases) {
        std::vector<TPixel> pixels(6 * 3, kColour);
        TOutlineAlpha alpha;
        alpha.Set(c.Outline, 6, 3);
        alpha.Apply(pixels.data(), 6, c.Dirty);
        EXPECT_EQ(Picture(pixels, 6), c.Expected) << c.Name;
    }
}

TEST(OutlineAlpha, RowsApartByTheStride)
{
    // A 4 x 2 image inside rows of 5 pixels: the fifth of each row is not its.
    std::vector<TPixel> pixels(5 * 2, kColour);
    TOutlineAlpha alpha;
    alpha.Set({{0, 0, 2, 2}}, 4, 2);
    alpha.Apply(pixels.data(), 5, {0, 0, 9, 9});
    EXPECT_EQ(Picture(pixels, 5), "oo..?\noo..?\n");
}

}  // namespace
}  // namespace nuv::testing
