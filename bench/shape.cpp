// Window shaping: a full re-shape of the main window's outline and skin
// holes, and the outline of a skin-sized picture.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/forms/Application.h"
#include "shape/NuvHole.h"

using namespace nuv;

namespace {

// A headless application with a 1920 by 1080 screen, a form with a 493 by 433 client area, a 457
// by 425 panel and four holes. Members are initialised in declaration order, so App exists before
// Form and Form before Panel. Holes starts zeroed and is filled by the constructor.
struct TMainWindowHoles {
    TApplication App{std::make_unique<THeadlessBackend>(TPoint{1920, 1080})};
    TForm* Form = new TForm(&App);
    TCustomControl* Panel = new TCustomControl(Form);
    TNuvHole* Holes[4] = {};

    TMainWindowHoles()
    {
        Form->SetClientWidth(493);
        Form->SetClientHeight(433);
        Panel->SetParent(Form);
        Panel->SetBounds(0, 0, 457, 425);
        // The two form holes combine an ellipse (cmAnd) with a rounded rectangle (cmOr). The two
        // panel holes cut rounded rectangles out with cmDiff. Their corners are 50, 50, 30 and 15.
        Holes[0] = Add(Form, Bounds(1, 2, 385, 416), skEllipse, cmAnd, 50);
        Holes[1] = Add(Form, Bounds(157, 161, 292, 257), skRoundRect, cmOr, 50);
        Holes[2] = Add(Panel, Bounds(115, 50, 159, 320), skRoundRect, cmDiff, 30);
        Holes[3] = Add(Panel, Bounds(291, 99, 45, 45), skRoundRect, cmDiff, 15);
        // Shown only after all four holes are set up, so the window exists when the regions are
        // rebuilt.
        Form->Show();
    }
    TNuvHole* Add(TWinControl* on, TRect r, TShapeKind shape, TCombineModeKind mode, int corner)
    {
        auto* hole = new TNuvHole(Form);
        hole->SetParent(on);
        hole->SetBounds(r.Left, r.Top, r.Width(), r.Height());
        hole->SetShape(shape);
        hole->SetHoleCombineMode(mode);
        hole->SetRoundRectWidth(corner);
        hole->SetRoundRectHeight(corner);
        hole->SetBevel(bvNone);
        hole->SetHoled(true);
        // Holes on the form shape the form itself; the holes placed on the panel name Panel as the
        // control they hole.
        if (on == Form)
            hole->SetHoleForm(true);
        else
            hole->SetHoledControl(Panel);
        return hole;
    }
};

void BM_ReshapeMainWindow(benchmark::State& state)
{
    TMainWindowHoles w;
    for (auto _ : state)
        for (TNuvHole* hole : w.Holes)
            hole->RebuildRegion();
}
BENCHMARK(BM_ReshapeMainWindow)->Unit(benchmark::kMicrosecond);

// A skin-sized picture: white inside an ellipse, broken by a black grid so
// that most rows hold several runs.
void BM_RegionFromPicture(benchmark::State& state)
{
    TApplication app{std::make_unique<THeadlessBackend>()};
    auto* form = new TForm(&app);
    auto* image = new TImage(form);
    auto bitmap = std::make_unique<TBitmap>();
    const int w = 456, h = 426;
    bitmap->SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // dx and dy run from -1 to 1 across the picture, so the test fills the ellipse that
            // touches all four edges. On the middle row, the black columns 40, 80, … 440 split x
            // from 1 to 455 into 12 white runs.
            double dx = (x - w / 2.0) / (w / 2.0), dy = (y - h / 2.0) / (h / 2.0);
            bool white = dx * dx + dy * dy <= 1 && x % 40 != 0 && y % 40 != 0;
            bitmap->ScanLine(y)[x] = white ? 0xFFFFFFFFu : 0xFF000000u;
        }
    image->Picture()->SetGraphic(std::move(bitmap));
    auto* hole = new TNuvHole(form);
    hole->SetShape(skImageShape);
    hole->SetShapeImage(image);
    for (auto _ : state) {
        HRGN region = hole->RegionFromPicture({0, 0, w, h});
        benchmark::DoNotOptimize(region);
        // Each region is deleted in the same pass, so regions do not pile up across iterations.
        DeleteObject(region);
    }
}
BENCHMARK(BM_RegionFromPicture)->Unit(benchmark::kMicrosecond);

}  // namespace
