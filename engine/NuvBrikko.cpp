/*
 * Runs the game on three TArea grids. The falling grid is a child of the board and targets the
 * composite, so ComposeDisplay copies the board into the composite and lays the figure over it;
 * only the composite is painted. Each fall-timer tick moves the figure one row down, and a blocked
 * downward step lands it, clears full rows and brings in the figure shown in the preview. Previews
 * come from a random list-box pattern coloured from the image list. The board is drawn into an
 * offscreen bitmap made when Display is set, then copied to the display.
 */
#include "engine/NuvBrikko.h"

#include <algorithm>

#include "platform/rtl/Random.h"

namespace nuv {

TNuvBrikko::TNuvBrikko(TComponent* AOwner) : TComponent(AOwner)
{
    Randomize();
    FComposite = std::make_unique<TArea>();
    FBoard = std::make_unique<TArea>();
    FFalling = std::make_unique<TArea>();
    FFalling->SetParent(FBoard.get());
    FFalling->SetTarget(FComposite.get());
    FNext.clear();
    SetDispX(10);
    SetDispY(20);
    SetFigureX(3);
    SetFigureY(3);
    FStopped = true;
    FBGImage = std::make_unique<TPicture>();
    FNextBGImage = std::make_unique<TPicture>();
    FFallTimer = new TTimer(this);
    FFallTimer->SetEnabled(false);
    FFallTimer->SetOnTimer(TNotifyEvent(this, &TNuvBrikko::FallTimerTick));
    // SetPace writes the timer's interval, so it must follow the timer's creation.
    SetPace(800);
    FShadow = 2;
    FDisplayColor = 16777215;
    FNextDisplayColor = 16777215;
}

TNuvBrikko::~TNuvBrikko()
{
    // The owned timer goes first, so no tick reaches a half-destroyed game.
    DestroyComponents();
    FreeOffscreen();
}

void TNuvBrikko::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    // A referenced control or list that goes away is forgotten, never used.
    if (AComponent == FBoxes)
        FBoxes = nullptr;
    if (AComponent == FFigures)
        FFigures = nullptr;
    if (AComponent == FDisplay)
        FDisplay = nullptr;
    if (AComponent == FNextDisplay)
        FNextDisplay = nullptr;
}

void TNuvBrikko::Track(TComponent* oldRef, TComponent* newRef)
{
    // The registration on the old component is dropped only when it is really replaced, so setting
    // the same reference again keeps Notification able to clear it.
    if (oldRef && oldRef != newRef)
        RemoveFreeNotification(oldRef);
    if (newRef)
        FreeNotification(newRef);
}

// --- Properties -----------------------------------------------------------

void TNuvBrikko::SetBGImage(const TPicture* value)
{
    FBGImage->Assign(value);
    PaintAll();
}

void TNuvBrikko::SetNextBGImage(const TPicture* value)
{
    FNextBGImage->Assign(value);
    PaintAll();
}

void TNuvBrikko::SetBoxes(TImageList* value)
{
    Track(FBoxes, value);
    FBoxes = value;
    PaintAll();
}

void TNuvBrikko::SetFigures(TListBox* value)
{
    Track(FFigures, value);
    FFigures = value;
    PaintAll();
}

void TNuvBrikko::SetDisplay(TImage* value)
{
    Track(FDisplay, value);
    FDisplay = value;
    // Clearing Display leaves the offscreen surface as it was; PaintBoard does nothing without a
    // display.
    if (!value)
        return;
    BuildOffscreen();
    PaintAll();
}

void TNuvBrikko::SetNextDisplay(TImage* value)
{
    Track(FNextDisplay, value);
    FNextDisplay = value;
    PaintAll();
}

void TNuvBrikko::SetDispX(int32_t value)
{
    FDispX = value;
    // Setting a size empties the grid, so changing DispX or DispY clears any landed cells.
    FBoard->SetWidth(value);
    FComposite->SetWidth(value);
    PaintBoard();
}

void TNuvBrikko::SetDispY(int32_t value)
{
    FDispY = value;
    FBoard->SetHeight(value);
    FComposite->SetHeight(value);
    PaintBoard();
}

void TNuvBrikko::SetFigureX(int32_t value)
{
    FFigureX = value;
    FFalling->SetWidth(value);
    // The preview keeps its leading cells but reads them on the new row length. Going from 3 by 3
    // to 4 by 3, its 9 cells become the first 9 of 12 and shift into other rows.
    ResizeNext();
    PaintNext();
}

void TNuvBrikko::SetFigureY(int32_t value)
{
    FFigureY = value;
    FFalling->SetHeight(value);
    ResizeNext();
    PaintNext();
}

void TNuvBrikko::ResizeNext()
{
    // The first cells keep their values; new cells are empty.
    FNext.resize(static_cast<size_t>(std::max(FFigureX, 0)) * static_cast<size_t>(std::max(FFigureY, 0)), 0);
}

void TNuvBrikko::SetShadow(int32_t value)
{
    FShadow = value;
    PaintAll();
}

void TNuvBrikko::SetPace(int32_t value)
{
    FPace = value;
    // A negative period would be an endless one; 0 never ticks.
    FFallTimer->SetInterval(static_cast<uint32_t>(std::max(value, 0)));
}

void TNuvBrikko::SetDisplayColor(TColor value)
{
    FDisplayColor = value;
    PaintAll();
}

void TNuvBrikko::SetNextDisplayColor(TColor value)
{
    FNextDisplayColor = value;
    PaintAll();
}

// --- Commands -------------------------------------------------------------

void TNuvBrikko::NewGame()
{
    FStopped = false;
    // Setting the width again empties the board for the new game; ComposeDisplay below refills the
    // composite from it.
    FBoard->SetWidth(FDispX);
    // Two patterns are chosen: this one enters play at once, and EnterNextFigure picks the one
    // shown in the preview.
    ChooseNextFigure();
    ColourNextFigure();
    EnterNextFigure();
    // The interval is left alone: a drop under way carries into the new game.
    FFallTimer->SetEnabled(true);
    ComposeDisplay();
    PaintAll();
}

void TNuvBrikko::PauseGame() { FFallTimer->SetEnabled(false); }

void TNuvBrikko::ContinueGame() { FFallTimer->SetEnabled(true); }

void TNuvBrikko::MoveLeft()
{
    MoveBy(-1, 0);
    PaintBoard();
}

void TNuvBrikko::MoveRight()
{
    MoveBy(1, 0);
    PaintBoard();
}

void TNuvBrikko::TurnLeft()
{
    FFalling->Turn(true);
    ComposeDisplay();
    PaintBoard();
}

void TNuvBrikko::TurnRight()
{
    FFalling->Turn(false);
    ComposeDisplay();
    PaintBoard();
}

void TNuvBrikko::Drop()
{
    if (FStopped)
        return;
    // An interval of 1 sends the figure down as fast as the timer ticks; MoveBy restores Pace when
    // the figure lands.
    FFallTimer->SetInterval(1);
    PaintBoard();
}

// --- The game loop ----------------------------------------------------------

void TNuvBrikko::MoveBy(int32_t DX, int32_t DY)
{
    if (FStopped)
        return;
    const int32_t x = FFalling->X();
    const int32_t y = FFalling->Y();
    if (!FFalling->CollidesAt(x + DX, y + DY)) {
        FFalling->SetX(x + DX);
        FFalling->SetY(y + DY);
    } else if (DX == 0) {
        FOnLieDown();
        SetPace(FPace);
        // A figure that lands while still at the top row ends the game. It is shown where it
        // stopped but not merged into the board.
        if (FFalling->Y() == 0) {
            FStopped = true;
            FFallTimer->SetEnabled(false);
            ComposeDisplay();
            FOnOverflow();
            return;
        }
        FFalling->MergeIntoParent();
        // Rows are cleared after merging, so the landed figure's own cells can complete rows.
        int32_t cleared = FBoard->RemoveFullRows();
        if (cleared > 0)
            FOnClearLine(cleared);
        EnterNextFigure();
    }
    ComposeDisplay();
}

void TNuvBrikko::FallTimerTick(TObject*)
{
    MoveDown();
    PaintBoard();
}

void TNuvBrikko::ChooseNextFigure()
{
    if (!FFigures)
        return;
    TStrings* items = FFigures->Items();
    const std::string& pattern = items->Strings(Random(items->Count()));
    // A short pattern must not inherit the boxes of the figure before it.
    std::fill(FNext.begin(), FNext.end(), 0);
    size_t n = std::min(pattern.size(), FNext.size());
    for (size_t k = 0; k < n; ++k)
        FNext[k] = pattern[k] == '0' ? 0 : 1;
}

void TNuvBrikko::ColourNextFigure()
{
    if (!FBoxes)
        return;
    // Only cells still at 1, as ChooseNextFigure leaves them, receive an image index, so this runs
    // right after each choice.
    for (int32_t& cell : FNext)
        if (cell == 1)
            cell = 1 + Random(FBoxes->Count() - 1);
}

void TNuvBrikko::EnterNextFigure()
{
    if (FNext.empty())
        return;
    FFalling->LoadCells(FNext, FFigureX, FFigureY);
    FFalling->SetY(0);
    // The figure is centred across the board with integer division: a 10-wide board and a 3-wide
    // figure give X = (10 - 3) / 2 = 3.
    FFalling->SetX((FBoard->Width() - FFalling->Width()) / 2);
    ChooseNextFigure();
    ColourNextFigure();
    PaintNext();
    FOnNextFigure();
}

// --- Painting -------------------------------------------------------------

void TNuvBrikko::FreeOffscreen()
{
    FOffscreen.reset();
    DeleteDC(FOffscreenDC);
    DeleteObject(FOffscreenBitmap);
    FOffscreenDC = nullptr;
    FOffscreenBitmap = nullptr;
}

void TNuvBrikko::BuildOffscreen()
{
    FreeOffscreen();
    FOffscreen = std::make_unique<TCanvas>();
    HDC screen = FDisplay->Canvas()->Handle();
    FOffscreenDC = CreateCompatibleDC(screen);
    FOffscreenBitmap = CreateCompatibleBitmap(screen, FDisplay->Width(), FDisplay->Height());
    SelectObject(FOffscreenDC, FOffscreenBitmap);
    SelectPalette(FOffscreenDC, FDisplay->Picture()->Bitmap()->Palette(), FALSE);
    FOffscreen->SetHandle(FOffscreenDC);
}

void TNuvBrikko::DrawBox(TCanvas* canvas, int32_t Col, int32_t Row, int32_t Value) const
{
    const int32_t w = FBoxes->Width();
    const int32_t h = FBoxes->Height();
    // The shadow is a rectangle in the current pen and brush, offset by Shadow pixels, under the
    // image Value at the cell. With 16-pixel boxes and Shadow 2, cell (1, 2) gets a shadow from
    // (18, 34) to (34, 50) and its image at (16, 32).
    canvas->Rectangle(Col * w + FShadow, Row * h + FShadow, (Col + 1) * w + FShadow, (Row + 1) * h + FShadow);
    FBoxes->Draw(canvas, Col * w, Row * h, Value, true);
}

namespace {
void FillBlack(TCanvas* canvas, int width, int height)
{
    canvas->Pen()->SetColor(clBlack);
    canvas->Brush()->SetColor(clBlack);
    canvas->Rectangle(0, 0, width, height);
}

void SetPenAndBrush(TCanvas* canvas, TColor color)
{
    canvas->Pen()->SetColor(color);
    canvas->Brush()->SetColor(color);
}
}  // namespace

void TNuvBrikko::PaintBoard()
{
    if (!FDisplay || !FBoxes || !FOffscreen)
        return;
    TCanvas* canvas = FDisplay->Canvas();
    if (IsDesigning())
        FillBlack(canvas, FDisplay->Width(), FDisplay->Height());
    const TRect area{0, 0, FBoxes->Width() * FDispX, FBoxes->Height() * FDispY};
    // A background picture with any width replaces the plain colour fill and is drawn from the
    // top-left at its own size.
    if (FBGImage->Width() > 0) {
        FOffscreen->Draw(0, 0, FBGImage->Graphic());
    } else {
        SetPenAndBrush(FOffscreen.get(), FDisplayColor);
        FOffscreen->Rectangle(area);
    }
    SetPenAndBrush(FOffscreen.get(), FShadowColor);
    for (int32_t Row = 0; Row < FComposite->Height(); ++Row)
        for (int32_t Col = 0; Col < FComposite->Width(); ++Col)
            if (int32_t v = FComposite->GetCell(Col, Row))
                DrawBox(FOffscreen.get(), Col, Row, v);
    canvas->Lock();
    canvas->CopyRect(area, FOffscreen.get(), area);
    canvas->Unlock();
}

void TNuvBrikko::PaintNext()
{
    if (!FNextDisplay || !FBoxes)
        return;
    TCanvas* canvas = FNextDisplay->Canvas();
    if (IsDesigning())
        FillBlack(canvas, FNextDisplay->Width(), FNextDisplay->Height());
    canvas->Lock();
    if (FNextBGImage->Width() > 0) {
        canvas->Draw(0, 0, FNextBGImage->Graphic());
    } else {
        SetPenAndBrush(canvas, FNextDisplayColor);
        canvas->Rectangle(0, 0, FBoxes->Width() * FFigureX, FBoxes->Height() * FFigureY);
    }
    SetPenAndBrush(canvas, FShadowColor);
    for (int32_t Row = 0; Row < FFigureY; ++Row)
        for (int32_t Col = 0; Col < FFigureX; ++Col)
            if (int32_t v = FNext[static_cast<size_t>(Row * FFigureX + Col)])
                DrawBox(canvas, Col, Row, v);
    canvas->Unlock();
}

void TNuvBrikko::PaintAll()
{
    PaintNext();
    PaintBoard();
}

}  // namespace nuv
