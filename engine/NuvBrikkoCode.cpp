#include "engine/NuvBrikkoCode.h"

#include <algorithm>

namespace nuv {

TArea::TArea() { Reallocate(); }

void TArea::Reallocate()
{
    // A negative size is no grid at all rather than a huge allocation.
    FCells.assign(static_cast<size_t>(std::max(FWidth, 0)) * static_cast<size_t>(std::max(FHeight, 0)), 0);
}

void TArea::SetWidth(int32_t value)
{
    FWidth = value;
    Reallocate();
}

void TArea::SetHeight(int32_t value)
{
    FHeight = value;
    Reallocate();
}

int32_t TArea::GetCell(int32_t Col, int32_t Row) const
{
    return Inside(Col, Row) ? FCells[Index(Col, Row)] : AreaOutside;
}

void TArea::SetCell(int32_t Col, int32_t Row, int32_t Value)
{
    if (Inside(Col, Row))
        FCells[Index(Col, Row)] = Value;
}

bool TArea::CollidesAt(int32_t AX, int32_t AY) const
{
    if (!FParent)
        return true;
    for (int32_t Row = 0; Row < FHeight; ++Row)
        for (int32_t Col = 0; Col < FWidth; ++Col)
            if (FCells[Index(Col, Row)] != 0 && FParent->GetCell(AX + Col, AY + Row) != 0)
                return true;
    return false;
}

void TArea::MergeIntoParent()
{
    if (!FParent)
        return;
    for (int32_t Row = 0; Row < FHeight; ++Row)
        for (int32_t Col = 0; Col < FWidth; ++Col)
            if (int32_t v = FCells[Index(Col, Row)])
                FParent->SetCell(FX + Col, FY + Row, v);
}

void TArea::ComposeTarget()
{
    if (!FTarget || !FParent)
        return;
    FTarget->FCells = FParent->FCells;
    for (int32_t Row = 0; Row < FHeight; ++Row)
        for (int32_t Col = 0; Col < FWidth; ++Col)
            if (int32_t v = FCells[Index(Col, Row)])
                FTarget->SetCell(FX + Col, FY + Row, v);
}

void TArea::LoadCells(const TAreaArray& Values, int32_t Columns, int32_t Rows)
{
    for (int32_t Row = 0; Row < Rows; ++Row)
        for (int32_t Col = 0; Col < Columns; ++Col) {
            size_t k = static_cast<size_t>(Row) * static_cast<size_t>(Columns) + static_cast<size_t>(Col);
            // Values shorter than Columns x Rows are read as far as they go.
            if (k < Values.size())
                SetCell(Col, Row, Values[k]);
        }
}

void TArea::Turn(bool ToLeft)
{
    const TAreaArray copy = FCells;
    const int32_t N = std::min(FWidth, FHeight);
    for (int32_t Row = 0; Row < N; ++Row)
        for (int32_t Col = 0; Col < N; ++Col) {
            int32_t v = copy[Index(Col, Row)];
            if (ToLeft)
                FCells[Index(Row, N - 1 - Col)] = v;
            else
                FCells[Index(N - 1 - Row, Col)] = v;
        }
    if (CollidesAt(FX, FY))
        FCells = copy;
}

void TArea::ShiftRowsDown(int32_t Row)
{
    if (Row < 1)
        return;
    Row = std::min(Row, FHeight - 1);
    for (int32_t k = Row; k >= 1; --k)
        std::copy_n(FCells.begin() + static_cast<ptrdiff_t>(Index(0, k - 1)), FWidth,
                    FCells.begin() + static_cast<ptrdiff_t>(Index(0, k)));
}

bool TArea::RowFull(int32_t Row) const
{
    auto begin = FCells.begin() + static_cast<ptrdiff_t>(Index(0, Row));
    return std::none_of(begin, begin + FWidth, [](int32_t v) { return v == 0; });
}

int32_t TArea::RemoveFullRows()
{
    // Row 0 is never tested; a grid without columns has no row to fill.
    if (FWidth <= 0)
        return 0;
    // Shifting never makes a row full, except by copying a full row 0 down,
    // which would be removed again for ever: remove the rows that were full.
    int32_t Full = 0;
    for (int32_t R = 1; R < FHeight; ++R)
        Full += RowFull(R);
    int32_t Count = 0;
    for (int32_t R = FHeight - 1; R > 0 && Count < Full;) {
        if (RowFull(R)) {
            ShiftRowsDown(R);
            ++Count;
        } else {
            --R;
        }
    }
    return Count;
}

}  // namespace nuv
