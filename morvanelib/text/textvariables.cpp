#include "morvanelib/text/textvariables.h"

#include "morvanelib/text/localisedvariable.h"

namespace
{
// A text names a few variables; every text made and dropped allocates and
// clears all buckets.
constexpr unsigned int kVariableBuckets = 31;
} // namespace

const CString& CTextVariables::CNameOf::operator()(const CLocalisedVariable& variable) const
{
    return variable.GetName();
}

CTextVariables::CTextVariables() : m_table(kVariableBuckets)
{
}

// Adding the clones in the original order rebuilds the same chains.
CTextVariables::CTextVariables(const CTextVariables& other) : m_table(kVariableBuckets)
{
    for (const std::unique_ptr<CLocalisedVariable>& variable : other.m_variables)
        Add(variable->Clone());
}

CTextVariables::~CTextVariables() = default;

void CTextVariables::Add(std::unique_ptr<CLocalisedVariable> variable)
{
    m_table.Insert(variable.get());
    m_variables.push_back(std::move(variable));
}

const CLocalisedVariable* CTextVariables::Find(const CString& name) const
{
    return m_table.Find(name);
}
