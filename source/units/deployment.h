#pragma once

#include <memory>

#include "morvanelib/core/string.h"
#include "morvanelib/tokens/referenceobject.h"
#include "source/country/countrytag.h"

class CBuilding;
class CID;
class CKovIdler;
class CProvince;
class CUnit;

// A finished unit, or a finished building without a fixed place, waiting on
// its country's deployment queue until it is placed in a province.
class CDeployment : public CReferenceObject
{
public:
    explicit CDeployment(const CCountryTag& tag) : m_tag(tag) {}

    void AfterRead() override;

    const CCountryTag& GetCountryTag() const { return m_tag; }
    // The keyword of the deployment's save block.
    virtual int GetType() const = 0;
    // Places the content without testing the province: the callers test
    // with CanDeployIn.
    virtual void Deploy(CProvince& province) = 0;
    virtual bool CanDeployIn(const CProvince& province) const = 0;
    virtual CString GetName() const = 0;
    virtual void BindScreen(CKovIdler*) {}

private:
    CCountryTag m_tag;
};

// A division, fleet or air group; the deployment owns it until it is placed.
class CUnitDeployment : public CDeployment
{
public:
    using CDeployment::CDeployment;
    ~CUnitDeployment() override;

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    int GetType() const override;
    void Deploy(CProvince& province) override;
    bool CanDeployIn(const CProvince& province) const override;
    CString GetName() const override;
    void BindScreen(CKovIdler* idler) override;

    CUnit* GetUnit() const { return m_unit.get(); }
    void SetUnit(std::unique_ptr<CUnit> unit);

private:
    void ReadUnit(CTokenReader& reader, int key);

    std::unique_ptr<CUnit> m_unit;
};

// A level of a building type, placed where the country may build it.
class CBuildingDeployment : public CDeployment
{
public:
    using CDeployment::CDeployment;

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    int GetType() const override;
    void Deploy(CProvince& province) override;
    bool CanDeployIn(const CProvince& province) const override;
    CString GetName() const override;

    const CBuilding* GetBuilding() const { return m_building; }
    void SetBuilding(const CBuilding* building) { m_building = building; }

private:
    const CBuilding* m_building = nullptr;
};

// A deployment of one level of the building, under the id.
std::unique_ptr<CDeployment> MakeBuildingDeployment(const CCountryTag& tag, const CBuilding& building, const CID& id);

// An empty unit of the kind a save key names: a fleet, an air group, or an
// army at the key's level.
std::unique_ptr<CUnit> MakeUnitOfToken(int key);
