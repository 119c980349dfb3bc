#pragma once

#include <array>

// A 4x4 matrix of floats stored row by row. Points are rows (p x M), so the
// translation is row 3.
using CMatrix = std::array<float, 16>;

constexpr void SetMatrixIdentity(CMatrix& matrix)
{
    for (int index = 0; index < 16; ++index)
        matrix[index] = index % 5 == 0 ? 1.0f : 0.0f;
}

// The transform passed where a call takes one and none applies.
inline constexpr CMatrix kIdentityMatrix = [] {
    CMatrix matrix{};
    SetMatrixIdentity(matrix);
    return matrix;
}();
