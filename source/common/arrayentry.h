#pragma once

#include "morvanelib/core/array.h"

// An entry of a table of objects read by an index that may come from a
// script or a save: the given null object outside the table.
template <typename T>
T* EntryOrNull(const CArray<T*>& entries, int index, T* null = nullptr)
{
    return index >= 0 && index < entries.GetSize() ? entries.GetAt(index) : null;
}
