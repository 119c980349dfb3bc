#pragma once

#include "morvanelib/tokens/referenceobject.h"
#include "source/common/rawblock.h"

class CIdeology;

// Stand-in until politics comes: a minister with its identity (type 38); its
// definition block is kept as read.
class CMinister : public CReferenceObject
{
public:
    static constexpr unsigned int kIdType = 38;

    CMinister() = default;
    explicit CMinister(unsigned int id) : CReferenceObject(CID{kIdType, id}) {}

    void Read(CTokenReader& reader) override { m_block.Read(reader); }

    bool IsReal() const;
    // The minister's party; the null ideology until politics comes.
    CIdeology* GetIdeology() const;

private:
    CRawBlock m_block;
};

CMinister* GetNullMinister();
// The minister of an id, or null.
CMinister* FindMinister(unsigned int id);

// The highest minister id given out by the definitions read so far.
unsigned int GetHighestMinisterId();
void RaiseHighestMinisterId(unsigned int id);
