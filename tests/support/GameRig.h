#pragma once
// A game component wired as the main window wires it, on the virtual clock,
// with plain one-colour box pictures and a figure list the test chooses.
#include <memory>
#include <string>
#include <vector>

#include "engine/NuvBrikko.h"
#include "platform/backend/headless/VirtualClock.h"
#include "platform/rtl/Random.h"

namespace nuv::testing {

// Box k is a solid colour with a distinct red channel, so pixels tell boxes apart.
inline TColor BoxColor(int k) { return RGB(static_cast<uint8_t>(20 + 20 * k), 200, 100); }

inline void FillBoxes(TImageList& boxes, int count = 10)
{
    for (int k = 0; k < count; ++k) {
        TPixelBuffer pixels;
        pixels.Resize(boxes.Width(), boxes.Height(), ColorToPixel(BoxColor(k)));
        boxes.AddPixels(pixels, {});
    }
}

struct GameRig {
    TVirtualClock clock;
    TComponent window{nullptr};
    TImage* display = new TImage(&window);
    TImage* next = new TImage(&window);
    TListBox* figures = new TListBox(&window);
    TImageList* boxes = new TImageList(&window);
    TNuvBrikko* game = new TNuvBrikko(&window);
    std::vector<std::string> events;

    explicit GameRig(const std::vector<std::string>& patterns = {"111111111"}, uint32_t seed = 1)
    {
        display->SetBounds(113, 49, 160, 320);
        next->SetBounds(288, 96, 49, 49);
        figures->Items()->Assign(patterns);
        FillBoxes(*boxes);
        game->SetBoxes(boxes);
        game->SetFigures(figures);
        game->SetDisplay(display);
        game->SetNextDisplay(next);
        game->SetOnLieDown([this] { events.push_back("LieDown"); });
        game->SetOnClearLine([this](int32_t n) { events.push_back("ClearLine(" + std::to_string(n) + ")"); });
        game->SetOnNextFigure([this] { events.push_back("NextFigure"); });
        game->SetOnOverflow([this] { events.push_back("Overflow"); });
        SetRandSeed(seed);
    }

    // Fills board row `row` except the columns in [gapFrom, gapTo).
    void FillRow(int row, int gapFrom = 0, int gapTo = 0)
    {
        for (int col = 0; col < game->Board().Width(); ++col)
            if (col < gapFrom || col >= gapTo)
                game->Board().SetCell(col, row, 1);
    }

    TColor BoardPixel(int x, int y) { return display->Canvas()->Pixel(x, y); }
    TColor NextPixel(int x, int y) { return next->Canvas()->Pixel(x, y); }
};

}  // namespace nuv::testing
