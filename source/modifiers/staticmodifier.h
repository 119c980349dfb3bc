#pragma once

#include "source/modifiers/modifier.h"
#include "source/script/trigger.h"

class CCountryTag;

// A named modifier from a data file; its name is also its localisation key.
class CStaticModifier : public CModifier
{
public:
    CStaticModifier() = default;
    explicit CStaticModifier(const CString& name) : m_name(name) {}
    CStaticModifier(const CStaticModifier&) = delete;
    // Takes the values and the name; icon and sources stay.
    CStaticModifier& operator=(const CStaticModifier& other);

    const CString& GetKey() const { return m_name; }
    CString GetName() const override;
    virtual CString GetDescriptionText() const;

private:
    CString m_name;
};

// A named modifier that applies to a country while its condition holds.
class CTriggeredModifier : public CStaticModifier
{
public:
    using CStaticModifier::CStaticModifier;

    void ReadField(CTokenReader& reader, int key) override;
    bool IsActive(const CCountryTag& country);

private:
    CAndTrigger m_condition;
};
