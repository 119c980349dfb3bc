#pragma once

#include "morvanelib/core/string.h"

// Stand-in until traits come: a leader trait known by its name.
class CTrait
{
public:
    explicit CTrait(const CString& name) : m_name(name) {}
    virtual ~CTrait() = default;
    CTrait(const CTrait&) = delete;
    CTrait& operator=(const CTrait&) = delete;

    const CString& GetName() const { return m_name; }
    virtual bool IsValid() const { return true; }

private:
    CString m_name;
};

// The trait that stands for none.
class CNullTrait : public CTrait
{
public:
    CNullTrait() : CTrait(CString()) {}
    bool IsValid() const override { return false; }
};

// Stand-in until traits come: no trait file is read yet, so every name
// gives the null trait.
class CTraitDataBase
{
public:
    const CTrait* GetTrait(const CString& name) const;
};

CTraitDataBase& GetTraitDataBase();
const CTrait* GetNullTrait();
