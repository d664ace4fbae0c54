/*
 * Declares the game component's published properties, each a plain field whose setter mostly
 * repaints, along with its commands, its painting entry points and read access to its state. The
 * board holds landed cells, and the falling grid is a child of the board placed at its own X and
 * Y. The composite receives the board with the figure laid over it, and it is all PaintBoard
 * draws. Referenced controls are not owned and are forgotten when removed; the pictures, grids and
 * offscreen surface are owned, and the fall timer belongs to the component tree.
 */
#pragma once
// TNuvBrikko: the game. It owns the board, the falling figure, the next
// figure and the fall timer, carries out the player's commands, paints the
// board and the preview into two picture controls, and reports landings,
// cleared rows, new figures and the end of the game through its events.
#include <cstdint>
#include <memory>

#include "engine/NuvBrikkoCode.h"
#include "platform/classes/Component.h"
#include "platform/classes/Events.h"
#include "platform/classes/Timer.h"
#include "platform/forms/Image.h"
#include "platform/forms/ListBox.h"
#include "platform/graphics/ImageList.h"
#include "platform/graphics/Picture.h"

namespace nuv {

using TSimpleProcedure = TMethod<>;
using TClearLineProcedure = TMethod<int32_t>;

class TNuvBrikko : public TComponent {
public:
    explicit TNuvBrikko(TComponent* AOwner);
    ~TNuvBrikko() override;

    // Published properties, in stored order.
    TPicture* BGImage() const { return FBGImage.get(); }
    // The component keeps its own picture and gives it value's content through Assign, then
    // repaints both views.
    void SetBGImage(const TPicture* value);
    TPicture* NextBGImage() const { return FNextBGImage.get(); }
    void SetNextBGImage(const TPicture* value);
    TImageList* Boxes() const { return FBoxes; }
    void SetBoxes(TImageList* value);
    TListBox* Figures() const { return FFigures; }
    void SetFigures(TListBox* value);
    TImage* Display() const { return FDisplay; }
    void SetDisplay(TImage* value);
    TImage* NextDisplay() const { return FNextDisplay; }
    void SetNextDisplay(TImage* value);
    int32_t DispX() const { return FDispX; }
    void SetDispX(int32_t value);
    int32_t DispY() const { return FDispY; }
    void SetDispY(int32_t value);
    int32_t FigureX() const { return FFigureX; }
    void SetFigureX(int32_t value);
    int32_t FigureY() const { return FFigureY; }
    void SetFigureY(int32_t value);
    int32_t Shadow() const { return FShadow; }
    void SetShadow(int32_t value);
    int32_t Pace() const { return FPace; }
    void SetPace(int32_t value);
    TColor DisplayColor() const { return FDisplayColor; }
    void SetDisplayColor(TColor value);
    TColor NextDisplayColor() const { return FNextDisplayColor; }
    void SetNextDisplayColor(TColor value);
    TColor ShadowColor() const { return FShadowColor; }
    // Unlike the other setters it does not repaint; the new colour shows at the next paint.
    void SetShadowColor(TColor value) { FShadowColor = value; }
    const TSimpleProcedure& OnLieDown() const { return FOnLieDown; }
    void SetOnLieDown(TSimpleProcedure value) { FOnLieDown = std::move(value); }
    const TClearLineProcedure& OnClearLine() const { return FOnClearLine; }
    void SetOnClearLine(TClearLineProcedure value) { FOnClearLine = std::move(value); }
    const TSimpleProcedure& OnNextFigure() const { return FOnNextFigure; }
    void SetOnNextFigure(TSimpleProcedure value) { FOnNextFigure = std::move(value); }
    const TSimpleProcedure& OnOverflow() const { return FOnOverflow; }
    void SetOnOverflow(TSimpleProcedure value) { FOnOverflow = std::move(value); }

    // Commands.
    void NewGame();
    void PauseGame();
    void ContinueGame();
    void MoveLeft();
    void MoveRight();
    void TurnLeft();
    void TurnRight();
    void Drop();

    // Painting.
    void PaintBoard();
    void PaintNext();
    void PaintAll();

    // The game's state, for the window, tests and tools to inspect.
    TArea& Board() { return *FBoard; }
    const TArea& Falling() const { return *FFalling; }
    const TArea& Composite() const { return *FComposite; }
    const TAreaArray& Next() const { return FNext; }
    bool Stopped() const { return FStopped; }
    const TTimer& FallTimer() const { return *FFallTimer; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void MoveBy(int32_t DX, int32_t DY);
    // This is the one step that can land the figure, since MoveBy treats a blocked move with no
    // sideways part as a landing.
    void MoveDown() { MoveBy(0, 1); }
    void FallTimerTick(TObject* Sender);
    void ChooseNextFigure();
    void ColourNextFigure();
    void EnterNextFigure();
    void ComposeDisplay() { FFalling->ComposeTarget(); }
    void ResizeNext();
    void BuildOffscreen();
    void FreeOffscreen();
    void DrawBox(TCanvas* canvas, int32_t Col, int32_t Row, int32_t Value) const;
    void Track(TComponent* oldRef, TComponent* newRef);

    std::unique_ptr<TPicture> FBGImage;
    std::unique_ptr<TPicture> FNextBGImage;
    // Referenced, not owned; Track and Notification set these to null when the component is
    // removed.
    TImageList* FBoxes = nullptr;
    TListBox* FFigures = nullptr;
    TImage* FDisplay = nullptr;
    TImage* FNextDisplay = nullptr;
    int32_t FDispX = 10;
    int32_t FDispY = 20;
    int32_t FFigureX = 3;
    int32_t FFigureY = 3;
    // Pixel offset of each box's shadow, down and to the right.
    int32_t FShadow = 2;
    // Fall interval, written back to the timer after every landing so a Drop lasts for one figure
    // only.
    int32_t FPace = 800;
    TColor FDisplayColor = 16777215;
    TColor FNextDisplayColor = 16777215;
    // Pen and brush colour for the shadows; PaintBoard and PaintNext set it before drawing boxes.
    TColor FShadowColor = 0;
    TSimpleProcedure FOnLieDown;
    TClearLineProcedure FOnClearLine;
    TSimpleProcedure FOnNextFigure;
    TSimpleProcedure FOnOverflow;

    std::unique_ptr<TArea> FComposite;
    std::unique_ptr<TArea> FBoard;
    std::unique_ptr<TArea> FFalling;
    // Preview cells, FigureX × FigureY row by row: 0 is empty, and any other value is an image
    // index.
    TAreaArray FNext;
    TTimer* FFallTimer = nullptr;  // owned through the component tree
    // True before the first NewGame and after overflow; MoveBy and Drop ignore calls while it is
    // set.
    bool FStopped = true;
    std::unique_ptr<TCanvas> FOffscreen;
    HDC FOffscreenDC = nullptr;
    HBITMAP FOffscreenBitmap = nullptr;
};

}  // namespace nuv
