#pragma once

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/string.h"

// A leader trait: its name, and one kind of effect with its value. The
// trait file is not read yet.
class CTrait
{
public:
    explicit CTrait(const CString& name) : m_name(name) {}
    virtual ~CTrait() = default;
    CTrait(const CTrait&) = delete;
    CTrait& operator=(const CTrait&) = delete;

    const CString& GetName() const { return m_name; }
    virtual bool IsValid() const { return true; }
    int GetKind() const { return m_kind; }
    CFixedPoint GetValue() const { return m_value; }
    void SetEffect(int kind, CFixedPoint value)
    {
        m_kind = kind;
        m_value = value;
    }

private:
    CString m_name;
    int m_kind = 0;
    CFixedPoint m_value;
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
