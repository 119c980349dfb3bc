#pragma once

#include "morvanelib/core/string.h"

class CRebelType;

// The kinds of rebels, read from their file once rebels are built; until
// then the database holds none and no name finds one.
class CRebelTypeDataBase
{
public:
    // Null when no type has the key.
    CRebelType* Find(const CString& key) const;
};

// Created on first use.
CRebelTypeDataBase& GetRebelTypeDataBase();
