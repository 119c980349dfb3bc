#pragma once

#include "morvanelib/tokens/referenceobject.h"
#include "source/common/rawblock.h"

// Stand-in until leaders come: a leader with its identity (type 37); its
// block is kept as read and written back.
class CLeader : public CReferenceObject
{
public:
    static constexpr unsigned int kIdType = 37;

    void Read(CTokenReader& reader) override { m_block.Read(reader); }
    void Write(CTokenWriter& writer) override { m_block.Write(writer); }

    // Returns the leader to its start state, which comes with the leaders.
    void Reset() {}

private:
    CRawBlock m_block;
};

// The leader of an id, or null.
CLeader* FindLeader(unsigned int id);
