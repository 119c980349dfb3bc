#pragma once

#include "source/rawblock.h"

// Stand-in until diplomacy comes: a pending diplomatic action, one class for
// every kind, which remembers the keyword of its kind and keeps its block.
class CDiplomaticAction : public CRawBlock
{
public:
    explicit CDiplomaticAction(int type) : m_type(type) {}

    int GetType() const { return m_type; }

private:
    int m_type;
};
