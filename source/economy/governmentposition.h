#pragma once

#include "morvanelib/core/string.h"

// Stand-in until politics comes: the government positions, none of which
// exist yet.
class CGovernmentPositionDataBase
{
public:
    int GetCount() const { return 0; }
    CString GetKey(int index) const;
    // The index of the position of a key, -1 when none has it.
    int Find(const CString& key) const;
};

CGovernmentPositionDataBase& GetGovernmentPositionDataBase();
