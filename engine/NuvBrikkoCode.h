#pragma once
// TArea: a rectangular grid of 32-bit cells, the board and the figures of the
// game. A grid can lie in a parent grid at (X, Y), test whether it would hit
// the parent's filled cells or edges, merge into the parent, and lay itself
// over the parent into a target grid. Reading outside a grid yields
// AreaOutside, which is non-zero: the parent's edges act as walls and floor.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/classes/Object.h"

namespace nuv {

using TAreaArray = std::vector<int32_t>;

constexpr int32_t AreaOutside = 2147483647;

class TArea : public TObject {
public:
    TArea();

    TArea* Parent() const { return FParent; }
    void SetParent(TArea* value) { FParent = value; }
    TArea* Target() const { return FTarget; }
    void SetTarget(TArea* value) { FTarget = value; }
    int32_t X() const { return FX; }
    void SetX(int32_t value) { FX = value; }
    int32_t Y() const { return FY; }
    void SetY(int32_t value) { FY = value; }

    // Setting either size empties the grid, even to the present value.
    int32_t Width() const { return FWidth; }
    void SetWidth(int32_t value);
    int32_t Height() const { return FHeight; }
    void SetHeight(int32_t value);
    const TAreaArray& Cells() const { return FCells; }

    int32_t GetCell(int32_t Col, int32_t Row) const;
    void SetCell(int32_t Col, int32_t Row, int32_t Value);
    bool CollidesAt(int32_t AX, int32_t AY) const;
    void MergeIntoParent();
    void ComposeTarget();
    void LoadCells(const TAreaArray& Values, int32_t Columns, int32_t Rows);
    // A quarter turn about the grid's centre, refused whole when the turned
    // grid collides at (X, Y). A grid that is not square turns its top-left
    // square of min(Width, Height) cells and keeps the rest in place.
    void Turn(bool ToLeft);
    void ShiftRowsDown(int32_t Row);
    int32_t RemoveFullRows();

private:
    void Reallocate();
    bool RowFull(int32_t Row) const;
    // Also bounded by the cell count: a target composed from a parent of
    // another size must not be addressed past its cells.
    bool Inside(int32_t Col, int32_t Row) const
    {
        return Col >= 0 && Col < FWidth && Row >= 0 && Row < FHeight && Index(Col, Row) < FCells.size();
    }
    size_t Index(int32_t Col, int32_t Row) const { return static_cast<size_t>(Col + Row * FWidth); }

    TArea* FParent = nullptr;
    TArea* FTarget = nullptr;
    int32_t FWidth = 10;
    int32_t FHeight = 20;
    int32_t FX = 3;
    int32_t FY = 0;
    TAreaArray FCells;
};

}  // namespace nuv
