#pragma once

#include "morvanelib/tokens/persistent.h"
#include "source/common/recordtree.h"

struct CFlag
{
    CString name;
    bool set;
};

// Named on/off switches of scripts; names compare without regard to case.
// Asking for a flag creates it cleared, and a flag's record stays until
// RemoveAll. Only set flags are saved.
class CFlags : public CRecordTree<CFlag>, public CPersistent
{
public:
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    void SetFlag(const CString& name);
    void ClrFlag(const CString& name);
    bool HasFlag(const CString& name);
};
