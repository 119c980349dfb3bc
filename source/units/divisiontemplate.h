#pragma once

#include "morvanelib/core/string.h"
#include "source/common/rawblock.h"

// Stand-in until units come: a named division template whose brigade list is
// kept as its saved block.
class CDivisionTemplate : public CRawBlock
{
public:
    explicit CDivisionTemplate(const CString& name) : m_name(name) {}
    CDivisionTemplate(const CDivisionTemplate&) = default;
    // Takes the other's name when it has one, and its brigades.
    CDivisionTemplate& operator=(const CDivisionTemplate& other);

    const CString& GetName() const { return m_name; }

private:
    CString m_name;
};
