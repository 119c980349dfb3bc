#pragma once

#include "morvanelib/core/hashtable.h"
#include "morvanelib/core/string.h"

#include <memory>
#include <vector>

class CLocalisedVariable;

// The variables of one localised text, found by name. A name added twice
// finds the value added last.
class CTextVariables
{
public:
    CTextVariables();
    // The copy finds the same value for every name as the original.
    CTextVariables(const CTextVariables& other);
    CTextVariables& operator=(const CTextVariables&) = delete;
    ~CTextVariables();

    void Add(std::unique_ptr<CLocalisedVariable> variable);
    const CLocalisedVariable* Find(const CString& name) const;

private:
    struct CNameOf
    {
        const CString& operator()(const CLocalisedVariable& variable) const;
    };

    std::vector<std::unique_ptr<CLocalisedVariable>> m_variables; // in the order added
    CHashTable<const CLocalisedVariable, CNameOf> m_table;
};
