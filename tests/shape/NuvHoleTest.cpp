/*
 * Tests TNuvHole, a control whose shape (rectangle, ellipse, rounded rectangle or picture) becomes
 * a region combined into the window region of its holed control. That control is a chosen windowed
 * control or, with HoleForm, the form itself. Each hole builds its region from its bounds, bevel
 * bound, corrections and shifts. The holed control's region combines its Holed holes, each in its
 * own mode, over a base that spans the screen. The fixture puts a panel on a form on a headless
 * 1280 × 1024 screen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/forms/Application.h"
#include "shape/NuvHole.h"

using namespace nuv;

namespace {

constexpr int kScreenW = 1280, kScreenH = 1024;

// A form with a windowed panel on it, on a headless screen.
struct HoleFixture : ::testing::Test {
    // The application is built on a headless backend of the fixture's screen size. Form and panel
    // are created with owners, and NewHole gives every hole the form as owner, whatever its
    // parent.
    TApplication app{std::make_unique<THeadlessBackend>(TPoint{kScreenW, kScreenH})};
    TForm* form = new TForm(&app);
    TCustomControl* panel = new TCustomControl(form);

    void SetUp() override
    {
        form->SetBounds(100, 80, 500, 460);
        panel->SetParent(form);
        panel->SetBounds(0, 0, 457, 425);
    }
    TNuvHole* NewHole(TWinControl* parent, TRect bounds)
    {
        auto* hole = new TNuvHole(form);
        hole->SetParent(parent);
        hole->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
        return hole;
    }
    // The region a control was given, as a region to query.
    std::unique_ptr<TRegionObject> Applied(TWinControl* control)
    {
        // Returns null when the control has no region, so callers can tell no region from an empty
        // one.
        if (!control->HasRegion())
            return nullptr;
        return std::unique_ptr<TRegionObject>(CreateRegionFromRects(control->RegionRects()));
    }
    static TRect Box(HRGN region)
    {
        TRect box;
        GetRgnBox(region, &box);
        return box;
    }
};

}  // namespace

TEST_F(HoleFixture, StartsWithItsDefaults)
{
    TNuvHole hole(form);
    EXPECT_EQ(hole.Shape(), skRectangle);
    EXPECT_FALSE(hole.Holed());
    EXPECT_EQ(hole.HoledControl(), nullptr);
    EXPECT_EQ(hole.HoleXCorrection() | hole.HoleYCorrection() | hole.HoleWCorrection() | hole.HoleHCorrection(), 0);
    EXPECT_FALSE(hole.HoleForm());
    EXPECT_EQ(hole.HoleCombineMode(), cmDiff);
    EXPECT_EQ(hole.RoundRectWidth(), 50);
    EXPECT_EQ(hole.RoundRectHeight(), 50);
    EXPECT_EQ(hole.Bevel(), bvRaised);
    EXPECT_EQ(hole.BevelBound(), bbInternal);
    EXPECT_EQ(hole.ShapeImage(), nullptr);
    EXPECT_EQ(hole.ShapeColor(), 0xFFFFFF);
    EXPECT_EQ(hole.ShapeShiftX() | hole.ShapeShiftY(), 0);
    EXPECT_FALSE(hole.ShapeInvert());
    EXPECT_EQ(hole.Region(), nullptr);
}

TEST_F(HoleFixture, WithoutHoledControlNothingIsBuiltOrApplied)
{
    TNuvHole* hole = NewHole(panel, Bounds(10, 10, 100, 50));
    hole->SetHoled(true);
    hole->SetShape(skEllipse);
    hole->SetHoleCombineMode(cmAnd);
    // Holed, shape and mode do nothing while no control is named to hole.
    EXPECT_EQ(hole->Region(), nullptr);
    EXPECT_FALSE(panel->HasRegion());
    EXPECT_FALSE(form->HasRegion());
}

TEST_F(HoleFixture, ShapeRectangleFollowsBevelBoundAndCorrections)
{
    // Bounds 10, 10, 100, 50 give {10, 10, 110, 60}. An external bevel bound shrinks it by 2 on
    // each side. X and Y corrections move the whole rectangle, while W and H corrections move only
    // its right or bottom edge.
    struct Case {
        const char* name;
        void (*set)(TNuvHole*);
        TRect expected;
    } cases[] = {
        {"internal", [](TNuvHole*) {}, {10, 10, 110, 60}},
        {"external", [](TNuvHole* h) { h->SetBevelBound(bbExternal); }, {12, 12, 108, 58}},
        {"x correction", [](TNuvHole* h) { h->SetHoleXCorrection(5); }, {15, 10, 115, 60}},
        {"w correction", [](TNuvHole* h) { h->SetHoleWCorrection(5); }, {10, 10, 115, 60}},
        {"y correction", [](TNuvHole* h) { h->SetHoleYCorrection(-3); }, {10, 7, 110, 57}},
        {"h correction", [](TNuvHole* h) { h->SetHoleHCorrection(4); }, {10, 10, 110, 64}},
    };
    for (const Case& c : cases) {
        TNuvHole* hole = NewHole(panel, Bounds(10, 10, 100, 50));
        // With cmAnd the single hole is intersected with the screen-wide base, so the applied
        // region equals the hole's own.
        hole->SetHoleCombineMode(cmAnd);
        hole->SetHoledControl(panel);
        hole->SetHoled(true);
        c.set(hole);
        EXPECT_EQ(Box(hole->Region()), c.expected) << c.name;
        auto applied = Applied(panel);
        ASSERT_TRUE(applied) << c.name;
        EXPECT_TRUE(EqualRgn(applied.get(), hole->Region())) << c.name;
        // Each case deletes its hole, so the next one starts with no other hole on the panel.
        delete hole;
    }
}

TEST_F(HoleFixture, FormHolesAreShiftedByTheClientOffset)
{
    TNuvHole* hole = NewHole(form, Bounds(1, 2, 385, 416));
    hole->SetHoleForm(true);
    // Turning HoleForm on makes the form the holed control.
    EXPECT_EQ(hole->HoledControl(), form);
    EXPECT_FALSE(form->AutoScroll());
    TPoint offset = form->ClientOffset();
    EXPECT_GT(offset.Y, offset.X);  // the caption bar lies above the client area
    // On a form the shape rectangle is in window coordinates. Bounds(1, 2, 385, 416), which is {1,
    // 2, 386, 418}, is therefore moved by the client offset.
    EXPECT_EQ(hole->ShapeRect(), (TRect{1, 2, 386, 418}.Offset(offset.X, offset.Y)));
    // A hole given another control stops holing the form.
    hole->SetHoledControl(panel);
    EXPECT_FALSE(hole->HoleForm());
    EXPECT_EQ(hole->ShapeRect(), (TRect{1, 2, 386, 418}));
}

TEST_F(HoleFixture, FirstHoleSetsTheBase)
{
    const TRect screen{0, 0, kScreenW, kScreenH};
    // The hole spans 10 to 40 on both axes, so (20, 20) lies inside it and (200, 200) outside.
    // Each row shows what the first hole's mode makes of the screen-wide base.
    struct Case {
        TCombineModeKind mode;
        bool inside, outside;  // is (20, 20) / (200, 200) part of the control?
    } cases[] = {
        {cmAnd, true, false},
        {cmDiff, false, true},
        {cmOr, true, true},
        {cmXor, false, true},
        {cmCopy, true, true},
    };
    for (const Case& c : cases) {
        TNuvHole* hole = NewHole(panel, Bounds(10, 10, 30, 30));
        hole->SetHoledControl(panel);
        auto none = Applied(panel);
        // Naming the control already gives it the full-screen base, before any hole is on.
        EXPECT_EQ(Box(none.get()), screen) << "no hole on";
        hole->SetHoleCombineMode(c.mode);
        hole->SetHoled(true);
        auto applied = Applied(panel);
        EXPECT_EQ(PtInRegion(applied.get(), 20, 20) == TRUE, c.inside) << c.mode;
        EXPECT_EQ(PtInRegion(applied.get(), 200, 200) == TRUE, c.outside) << c.mode;
        delete hole;
    }
}

TEST_F(HoleFixture, MainWindowOutlineAndPanelHoles)
{
    form->SetClientWidth(493);
    form->SetClientHeight(433);
    TNuvHole* circ = NewHole(form, Bounds(1, 2, 385, 416));
    circ->SetShape(skEllipse);
    circ->SetHoleForm(true);
    circ->SetHoleCombineMode(cmAnd);
    TNuvHole* rect = NewHole(form, Bounds(157, 161, 292, 257));
    rect->SetShape(skRoundRect);
    rect->SetHoleForm(true);
    rect->SetHoleCombineMode(cmOr);
    // The ellipse is combined by AND with the base, then the rounded rectangle by OR, so the
    // outline is their union.
    circ->SetHoled(true);
    rect->SetHoled(true);

    TPoint d = form->ClientOffset();
    auto outline = Applied(form);
    ASSERT_TRUE(outline);
    // (447, 300) lies in the rounded rectangle, which spans 157 to 449, but outside the ellipse,
    // which ends at 386.
    EXPECT_TRUE(PtInRegion(outline.get(), 447 + d.X, 300 + d.Y));
    EXPECT_FALSE(PtInRegion(circ->Region(), 447 + d.X, 300 + d.Y));
    EXPECT_FALSE(PtInRegion(outline.get(), 10 + d.X, 15 + d.Y));
    EXPECT_FALSE(PtInRegion(outline.get(), d.X + 200, d.Y - 1));  // the caption is cut away
    // Left 1 and top 2 come from the ellipse. The right edge is 157 + 292 = 449, and the bottom is
    // 2 + 416 = 161 + 257 = 418 for both shapes.
    EXPECT_EQ(Box(outline.get()), (TRect{1, 2, 449, 418}.Offset(d.X, d.Y)));

    TNuvHole* disp = NewHole(panel, Bounds(115, 50, 159, 320));
    disp->SetShape(skRoundRect);
    // Holed can be set before HoledControl. With the default cmDiff, the rounded rectangle
    // 115..274 × 50..370 is cut out of the panel.
    disp->SetHoled(true);
    disp->SetHoledControl(panel);
    disp->SetRoundRectWidth(30);
    disp->SetRoundRectHeight(30);
    auto skin = Applied(panel);
    EXPECT_FALSE(PtInRegion(skin.get(), 190, 200));
    EXPECT_TRUE(PtInRegion(skin.get(), 100, 200));
    EXPECT_TRUE(PtInRegion(skin.get(), 115, 50));  // the rounded corner leaves the skin
}

// A form being read gets its properties one at a time: its holes shape it
// once they are all read, and as a hole built at run time would.
TEST_F(HoleFixture, AFormBeingReadIsShapedWhenItsHolesAreRead)
{
    form->SetLoading(true);
    TNuvHole* circ = NewHole(form, Bounds(1, 2, 385, 416));
    circ->SetShape(skEllipse);
    circ->SetHoleForm(true);
    circ->SetHoleCombineMode(cmAnd);
    circ->SetHoled(true);
    TNuvHole* disp = NewHole(panel, Bounds(115, 50, 159, 320));
    disp->SetShape(skRoundRect);
    disp->SetHoledControl(panel);
    disp->SetHoled(true);
    // While the form is loading, no region is built or applied.
    EXPECT_EQ(circ->Region(), nullptr);
    EXPECT_FALSE(form->HasRegion());
    EXPECT_FALSE(panel->HasRegion());

    form->FinishLoading();
    ASSERT_TRUE(form->HasRegion());
    ASSERT_TRUE(panel->HasRegion());
    const TRectList outline = form->RegionRects(), holed = panel->RegionRects();
    // Rebuilding after loading gives the same rectangles, so the deferred shaping matches what
    // run-time changes produce.
    circ->RebuildRegion();
    disp->RebuildRegion();
    EXPECT_EQ(form->RegionRects(), outline);
    EXPECT_EQ(panel->RegionRects(), holed);
    EXPECT_FALSE(PtInRegion(Applied(form).get(), 10 + form->ClientOffset().X, 15 + form->ClientOffset().Y));
}

TEST_F(HoleFixture, SwitchingOffAndMovingBetweenControls)
{
    TNuvHole* a = NewHole(panel, Bounds(10, 10, 30, 30));
    a->SetHoledControl(panel);
    a->SetHoled(true);
    TNuvHole* b = NewHole(panel, Bounds(50, 10, 30, 30));
    b->SetHoledControl(panel);
    b->SetHoled(true);
    auto both = Applied(panel);
    EXPECT_FALSE(PtInRegion(both.get(), 20, 20));
    EXPECT_FALSE(PtInRegion(both.get(), 60, 20));

    // Switching b off gives its area back to the panel, while a's hole stays.
    b->SetHoled(false);
    auto one = Applied(panel);
    EXPECT_FALSE(PtInRegion(one.get(), 20, 20));
    EXPECT_TRUE(PtInRegion(one.get(), 60, 20));

    // Moving a hole to another control leaves the first with its last region.
    auto* other = new TCustomControl(form);
    other->SetParent(form);
    other->SetBounds(0, 0, 100, 100);
    a->SetHoledControl(other);
    EXPECT_TRUE(EqualRgn(Applied(panel).get(), one.get()));
    // On the other control, a's hole now cuts out (20, 20).
    EXPECT_FALSE(PtInRegion(Applied(other).get(), 20, 20));

    // Destroying a hole leaves the outline as it was.
    delete a;
    EXPECT_FALSE(PtInRegion(Applied(other).get(), 20, 20));
}

TEST_F(HoleFixture, ReferencesAreClearedWhenTheirComponentsGo)
{
    TNuvHole* hole = NewHole(form, Bounds(10, 10, 30, 30));
    auto* image = new TImage(form);
    hole->SetShapeImage(image);
    hole->SetHoledControl(panel);
    // Deleting a referenced component clears the hole's reference to it.
    delete image;
    EXPECT_EQ(hole->ShapeImage(), nullptr);
    delete panel;
    // The fixture's pointer is cleared because the panel it named is gone.
    panel = nullptr;
    EXPECT_EQ(hole->HoledControl(), nullptr);
    hole->SetHoled(true);  // must not reach the freed panel
}

namespace {

// A picture of '#' (white) and '.' (black) pixels.
void Draw(TImage* image, const std::vector<std::string>& rows)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(int(rows[0].size()), int(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            bitmap->ScanLine(int(y))[x] = rows[y][x] == '#' ? 0xFFFFFFFFu : 0xFF000000u;
    image->Picture()->SetGraphic(std::move(bitmap));
}

std::vector<std::string> Rows(HRGN region, TRect area)
{
    // Marks each point of area with '#' when it lies in region and '.' when it does not, row by
    // row.
    std::vector<std::string> rows;
    for (int y = area.Top; y < area.Bottom; ++y) {
        std::string row;
        for (int x = area.Left; x < area.Right; ++x)
            row += PtInRegion(region, x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

TEST_F(HoleFixture, PictureShapeDropsRowsWholeAndClipsRuns)
{
    auto* image = new TImage(form);
    Draw(image, {"##..##", "###..#", ".####.", "######"});
    // The hole's rectangle covers x 10..13 and y 20..22, which is smaller than the 6 × 4 picture.
    TNuvHole* hole = NewHole(panel, Bounds(10, 20, 4, 3));
    hole->SetShape(skImageShape);
    hole->SetShapeImage(image);
    hole->SetHoledControl(panel);
    // Shifted up one row and left one column: picture row 0 falls above the
    // rectangle and goes; runs are cut at its left and right edges.
    hole->SetShapeShiftY(-1);
    hole->SetShapeShiftX(-1);
    // Picture row r lands on y = 19 + r and column c on x = 9 + c. Row 1's white columns 0..2 and
    // 5 fall at x 9..11 and 14, and clipping to 10..13 leaves 10 and 11.
    EXPECT_EQ(Rows(hole->Region(), {8, 18, 16, 25}),
              (std::vector<std::string>{"........", "........", "..##....", "..####..", "..####..", "........",
                                        "........"}));
    // Shifted down, the last picture row would end below the rectangle.
    hole->SetShapeShiftX(0);
    hole->SetShapeShiftY(1);
    // Row 0 lands on y 21 and row 1 on 22. Row 2 would land on 23, the rectangle's exclusive
    // bottom, so it is left out.
    EXPECT_EQ(Rows(hole->Region(), {10, 20, 16, 24}),
              (std::vector<std::string>{"......", "##....", "###...", "......"}));
    // The last column is scanned too.
    hole->SetBounds(10, 20, 6, 4);
    hole->SetShapeShiftY(0);
    EXPECT_EQ(Rows(hole->Region(), {10, 20, 16, 24}), (std::vector<std::string>{"##..##", "###..#", ".####.", "######"}));
    hole->SetShapeInvert(true);
    // Invert takes the pixels that do not match the colour.
    EXPECT_EQ(Rows(hole->Region(), {10, 20, 16, 24}), (std::vector<std::string>{"..##..", "...##.", "#....#", "......"}));
}

TEST_F(HoleFixture, PictureShapeEdgeCases)
{
    auto* image = new TImage(form);
    Draw(image, {"#.", ".#"});
    TNuvHole* hole = NewHole(panel, Bounds(0, 0, 2, 2));
    hole->SetShape(skImageShape);
    hole->SetHoledControl(panel);
    EXPECT_EQ(hole->Region(), nullptr);  // no picture control: no region
    hole->SetShapeImage(image);
    hole->SetShapeColor(clBtnFace);  // a system colour matches no pixel
    EXPECT_EQ(GetRgnRects(hole->Region()).size(), 0u);
    hole->SetShapeInvert(true);
    // Inverting a match that hits no pixel covers the whole 2 × 2 rectangle.
    EXPECT_EQ(Box(hole->Region()), (TRect{0, 0, 2, 2}));
    image->Picture()->SetGraphic(nullptr);
    hole->SetShapeInvert(false);
    // With the graphic removed, the region still exists but holds no rectangles.
    EXPECT_EQ(GetRgnRects(hole->Region()).size(), 0u);
}

TEST_F(HoleFixture, RectangleBevelPaintsTwoPixelFrame)
{
    form->Show();
    TNuvHole* hole = NewHole(panel, Bounds(0, 0, 6, 5));
    // The red fill first shows which pixels Paint leaves alone.
    hole->Canvas()->Brush()->SetColor(clRed);
    hole->Canvas()->FillRect({0, 0, 6, 5});
    hole->Paint();
    TCanvas* c = hole->Canvas();
    // The system colours are resolved to RGB so they can be compared with the plain colours Pixel
    // returns.
    const TColor face = ColorToRGB(clBtnFace), light = ColorToRGB(clBtnHighlight), shadow = ColorToRGB(clBtnShadow);
    // The outer ring has face at the top left and black on the right. The inner ring has highlight
    // at the top left and shadow at the bottom right.
    EXPECT_EQ(c->Pixel(0, 0), face);
    EXPECT_EQ(c->Pixel(0, 4), clRed);    // both lines leave out this corner
    EXPECT_EQ(c->Pixel(5, 0), clBlack);  // right line starts at the top
    EXPECT_EQ(c->Pixel(1, 1), light);
    EXPECT_EQ(c->Pixel(4, 3), shadow);
    EXPECT_EQ(c->Pixel(2, 2), clRed);
    // Paint leaves the canvas lock count balanced.
    EXPECT_EQ(c->LockCount(), 0);

    hole->SetBevel(bvNone);
    c->FillRect({0, 0, 6, 5});
    hole->Paint();
    // With bvNone nothing is painted, so the corner keeps the red fill.
    EXPECT_EQ(c->Pixel(0, 0), clRed);
    EXPECT_EQ(c->LockCount(), 0);
}
