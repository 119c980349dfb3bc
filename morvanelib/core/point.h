#pragma once

// A two-dimensional point or size of any number type.
template <typename T>
struct CPoint
{
    T x{};
    T y{};

    friend bool operator==(const CPoint& a, const CPoint& b) = default;
};
