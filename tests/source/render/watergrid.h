#pragma once

#include <string>
#include <vector>

#include "source/render/coastalpixels.h"

// A terrain bitmap drawn as text, one string a row from y = 0: '~' is
// water, anything else land.
inline CShoreMap MakeShoreMap(std::vector<std::string> rows)
{
    const int width = rows.empty() ? 0 : static_cast<int>(rows.front().size());
    const int height = static_cast<int>(rows.size());
    return CShoreMap(width, height, [rows = std::move(rows)](int x, int y) { return rows[y][x] == '~'; });
}
