#pragma once

#include <memory>

#include "morvanelib/core/array.h"
#include "morvanelib/core/fixedpoint.h"
#include "source/economy/politicalitem.h"
#include "source/economy/politicsdatabase.h"

class CTokenReader;

// A minister's personality: the modifiers he brings to a post and how much
// he speeds or slows the loss of practical experience per technology
// category.
class CMinisterType : public CPoliticalItem
{
public:
    // The decays take the categories loaded so far, all 0.
    CMinisterType(const CString& key, int index);

    void ReadField(CTokenReader& reader, int key) override;
    // The modifiers, then a line per category with a decay.
    CString GetDescription() const override;

    // 0 for a category loaded after the type was made.
    CFixedPoint GetDecay(int category) const
    {
        return category < m_decay.GetSize() ? m_decay.GetAt(category) : CFixedPoint();
    }

private:
    void ReadDecay(CTokenReader& reader);

    CArray<CFixedPoint> m_decay;
};

class CNullMinisterType : public CMinisterType
{
public:
    CNullMinisterType() : CMinisterType("noMinisterType", 0) {}
    bool IsValid() const override { return false; }
};

CMinisterType* GetNullMinisterType();
void DestroyNullMinisterType();

using CMinisterTypeDataBase = CPoliticsDataBase<CMinisterType>;

// Made empty on first use.
CMinisterTypeDataBase& GetMinisterTypeDataBase();
void DestroyMinisterTypeDataBase();
// Reads "minister_types.txt" into the database and deletes the reader.
void LoadMinisterTypes(std::unique_ptr<CTokenReader> reader);
