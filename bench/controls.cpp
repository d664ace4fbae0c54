// The skinned controls' hot paths: one blend over the whole main skin, one
// fade step of a button (the whole background drawn, its piece blended and
// copied), and a look change of a button on the real skin.
#include <benchmark/benchmark.h>

#include <memory>

#include "assets/Assets.h"
#include "controls/NuvImagePanel.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"

namespace {

// Builds an 8-bit picture with a 256-entry palette: entry i has red i, green i * seed cut to a
// byte, and blue 255 - i. Pixel (x, y) is set from entry (x + y * seed) & 255, so with seed 3
// pixel (2, 1) takes entry 5; different seeds give different pictures.
std::unique_ptr<nuv::TPicture> Paletted(int width, int height, int seed)
{
    auto bitmap = std::make_unique<nuv::TBitmap>(width, height);
    bitmap->SetPixelFormat(nuv::pf8bit);
    std::vector<nuv::TColor> palette;
    for (int i = 0; i < 256; ++i)
        palette.push_back(nuv::RGB(uint8_t(i), uint8_t(i * seed), uint8_t(255 - i)));
    bitmap->SetPalette(palette);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap->ScanLine(y)[x] = nuv::ColorToPixel(palette[size_t((x + y * seed) & 255)]);
    auto picture = std::make_unique<nuv::TPicture>();
    picture->SetGraphic(std::move(bitmap));
    return picture;
}

void BlendWholeSkin(benchmark::State& state)
{
    nuv::TNuvGlassCanvas glass(nullptr);
    glass.SetRealPicture(Paletted(456, 426, 3).get());
    nuv::TRGBChannel work;
    // The size is set before allocation, so the 24-bit section is made once at the skin's 456 by
    // 426. Resizing an allocated channel would free it and allocate it again.
    work.SetSize({456, 426});
    work.SetAllocated(true);
    for (auto _ : state)
        work.BlendChannel(work.BoundsRect(), {0, 0}, glass.Picture(), 128);
    // Each pass counts as 456 * 426 = 194,256 pixels.
    state.SetItemsProcessed(state.iterations() * 456 * 426);
}
BENCHMARK(BlendWholeSkin)->Unit(benchmark::kMicrosecond);

void ButtonFadeStep(benchmark::State& state)
{
    nuv::TNuvGlassCanvas glass(nullptr);
    nuv::TPicture skin;
    nuv::LoadAssetPicture(nuv::apMainNormal, skin);
    glass.SetBackGround(&skin);
    glass.SetRealPicture(Paletted(456, 426, 5).get());
    nuv::TBitmap target(33, 32);
    int alpha = 0;
    for (auto _ : state) {
        // Alpha steps by 25 and wraps through & 255 (for example 250 then 19), so successive steps
        // use different values.
        glass.SetAlpha(alpha = (alpha + 25) & 255);
        // The offset -301, -212 and the 33 by 32 rectangle match the button that ButtonLookChange
        // places at 301, 212 with that size.
        glass.PaintTo({-301, -212}, {0, 0, 33, 32}, target.Canvas(), {0, 0, 33, 32});
    }
}
BENCHMARK(ButtonFadeStep)->Unit(benchmark::kMicrosecond);

void ButtonLookChange(benchmark::State& state)
{
    nuv::TApplication app(std::make_unique<nuv::THeadlessBackend>());
    auto* form = new nuv::TForm(&app);
    form->SetBorderStyle(nuv::bsNone);
    form->SetBounds(0, 0, 457, 425);
    auto* panel = new nuv::TNuvImagePanel(form);
    panel->SetParent(form);
    panel->SetBounds(0, 0, 457, 425);
    // Each look is loaded from the assets and handed to the panel through a member-function
    // pointer, one setter for each look.
    for (auto [which, setter] : {std::pair{nuv::apMainNormal, &nuv::TNuvImagePanel::SetImageNormal},
                                 {nuv::apMainPress, &nuv::TNuvImagePanel::SetImagePress},
                                 {nuv::apMainActive, &nuv::TNuvImagePanel::SetImageActive}}) {
        nuv::TPicture picture;
        nuv::LoadAssetPicture(which, picture);
        (panel->*setter)(&picture);
    }
    auto* button = new nuv::TNuvImageButton(form);
    button->SetParent(panel);
    button->SetBounds(301, 212, 33, 32);
    button->SetImagePanel(panel);
    // The form is shown and its messages are handled before the timed loop, so creating and first
    // painting the window are not measured.
    form->Show();
    app.ProcessMessages();
    int i = 0;
    for (auto _ : state)
        button->SetButtonState(++i & 1 ? nuv::bskActive : nuv::bskPress);
}
BENCHMARK(ButtonLookChange)->Unit(benchmark::kMicrosecond);

}  // namespace
