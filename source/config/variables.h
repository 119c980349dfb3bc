#pragma once

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/tokens/persistent.h"
#include "source/common/recordtree.h"

struct CVariable
{
    CString name;
    CFixedPoint value;
};

// Named numbers of scripts; names compare without regard to case. Asking
// for a variable creates it with 0, and its record stays with its owner.
// Only non-zero variables are saved.
class CVariables : public CRecordTree<CVariable>, public CPersistent
{
public:
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    void SetVariable(const CString& name, CFixedPoint value);
    CFixedPoint GetVariable(const CString& name);
};
