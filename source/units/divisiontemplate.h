#pragma once

#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"

class CSubUnitDefinition;

// A named list of brigade types from which a division is built; the types are
// the sub-unit database's and may repeat. Saved as the type keys in order.
class CDivisionTemplate : public CPersistent
{
public:
    CDivisionTemplate() = default;
    explicit CDivisionTemplate(const CString& name) : m_name(name) {}
    CDivisionTemplate(const CDivisionTemplate&) = default;
    // Takes the other's name when it has at least 2 characters, and always
    // its brigades.
    CDivisionTemplate& operator=(const CDivisionTemplate& other);

    // The name key, which the country's saved block writes.
    const CString& GetName() const { return m_name; }
    const CList<const CSubUnitDefinition*>& GetBrigades() const { return m_brigades; }
    void SetBrigades(const CList<const CSubUnitDefinition*>& brigades) { m_brigades = brigades; }

    // Keys that name no sub-unit type are dropped.
    void Read(CTokenReader& reader) override;
    void WriteFields(CTokenWriter& writer) override;

private:
    CString m_name;
    CList<const CSubUnitDefinition*> m_brigades;
};
