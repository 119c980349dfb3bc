#pragma once

#include "source/common/rawblock.h"
#include "source/country/countrytag.h"

// Stand-ins until deployment comes: finished units and buildings waiting to
// be placed, kept as their saved blocks and written under the keyword of
// their kind.
class CDeployment : public CRawBlock
{
public:
    explicit CDeployment(const CCountryTag& tag) : m_tag(tag) {}

    const CCountryTag& GetCountryTag() const { return m_tag; }
    virtual int GetType() const = 0;

private:
    CCountryTag m_tag;
};

class CUnitDeployment : public CDeployment
{
public:
    using CDeployment::CDeployment;
    int GetType() const override;
};

class CBuildingDeployment : public CDeployment
{
public:
    using CDeployment::CDeployment;
    int GetType() const override;
};
