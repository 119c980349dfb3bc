#pragma once

#include <memory>
#include <vector>

#include "morvanelib/core/string.h"
#include "morvanelib/core/ternary.h"

class CGuiType;
class CTokenReader;

// GUI types by name, and the owner of every type filed in it: a type whose
// name a later one takes is no longer found but still deleted with the table.
class CGuiTypeTable
{
public:
    CGuiTypeTable();
    ~CGuiTypeTable();
    CGuiTypeTable(const CGuiTypeTable&) = delete;
    CGuiTypeTable& operator=(const CGuiTypeTable&) = delete;

    // Reads the current pair's block into the type and files it; answers the
    // filed type. A value that is no block is "Malformed", and a block
    // without a name is logged with its file and line: the type is deleted.
    CGuiType* ReadType(CTokenReader& reader, std::unique_ptr<CGuiType> type);

    CGuiType* Find(const CString& name) const { return m_names.Find(name); }

    // Types read in between are found only after Rebuild.
    void SetBulkMode() { m_names.SetBulkMode(); }
    void Rebuild() { m_names.Rebuild(); }

    // Visits the types that names find, in the order of their names.
    template <typename TVisit>
    void Walk(TVisit&& visit) const
    {
        m_names.Walk([&](CGuiType* type) { visit(*type); });
    }

private:
    CTernary<CGuiType*> m_names;
    std::vector<std::unique_ptr<CGuiType>> m_types;
};
