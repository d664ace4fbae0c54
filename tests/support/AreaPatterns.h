#pragma once
// Grids written as rows separated by blanks, X (or a digit) for a filled
// cell and a dot for an empty one: "..X XXX ...".
#include <sstream>
#include <string>

#include "engine/NuvBrikkoCode.h"

namespace nuv::testing {

inline void LoadRows(TArea& area, const std::string& rows)
{
    std::istringstream in(rows);
    std::string row;
    int32_t y = 0;
    while (in >> row) {
        for (int32_t x = 0; x < static_cast<int32_t>(row.size()); ++x) {
            char c = row[static_cast<size_t>(x)];
            area.SetCell(x, y, c == '.' ? 0 : (c >= '1' && c <= '9') ? c - '0' : 1);
        }
        ++y;
    }
}

inline std::string Rows(const TArea& area)
{
    std::string out;
    for (int32_t y = 0; y < area.Height(); ++y) {
        if (y)
            out += ' ';
        for (int32_t x = 0; x < area.Width(); ++x)
            out += area.GetCell(x, y) ? 'X' : '.';
    }
    return out;
}

}  // namespace nuv::testing
