#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/cid.h"
#include "morvanelib/tokens/referenceobject.h"
#include "source/country/countrytag.h"

class CBuilding;
class CCountry;
class CProvince;
class CSubUnit;
class CSubUnitDefinition;
class CUnit;

// One entry of a country's production queue: what it costs a day, how many
// days one piece takes, how far it has come and how many pieces of the run
// are still to come. The production slider pays it day by day and calls
// Complete once its progress reaches its duration.
class CConstruction : public CReferenceObject
{
public:
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    void AfterRead() override;

    // Finishes one piece of the run; true when the whole run is done and the
    // item leaves the queue.
    virtual bool Complete() = 0;
    // The keyword of the item's save block.
    virtual int GetType() const = 0;
    virtual CString GetName() const { return CString(); }
    // Only unit items work their cost out themselves.
    virtual void RecomputeCost() {}
    virtual bool IsConvoy() const { return false; }
    virtual bool IsBuilding() const { return false; }
    virtual bool IsMilitary() const { return false; }
    // Visits the last id of each block of ids the item holds for the pieces
    // still to come, so that a save keeps the id counters past them.
    virtual void ForEachLastHeldId(const std::function<void(const CID&)>& visit) const { visit(GetID()); }

    // The share of the day's need that was paid, 0 to 1.0.
    void AddProgress(CFixedPoint share);
    // "---" while nothing moves it on.
    CString GetCompletionDateText() const;

    CFixedPoint GetCost() const { return m_cost; }
    void SetCost(CFixedPoint cost) { m_cost = cost; }
    CFixedPoint GetDuration() const { return m_duration; }
    void SetDuration(CFixedPoint duration) { m_duration = duration; }
    CFixedPoint GetProgress() const { return m_progress; }
    void SetProgress(CFixedPoint progress) { m_progress = progress; }
    CFixedPoint GetStatus() const { return m_status; }
    int GetSize() const { return m_size; }
    void SetSize(int size) { m_size = size; }
    CProvince* GetLocation() const { return m_location; }
    void SetLocation(CProvince* location) { m_location = location; }
    const CCountryTag& GetCountryTag() const { return m_country; }
    void SetCountry(const CCountryTag& country) { m_country = country; }
    const CCountryTag& GetBuilder() const { return m_builder; }
    void SetBuilder(const CCountryTag& builder) { m_builder = builder; }

protected:
    // The id count ids after first, never past the last number.
    static CID IdAfter(const CID& first, std::int64_t count);
    // Null when the country is gone and nothing is to be built (the rebels
    // always build).
    CCountry* GetBuildingCountry() const;
    // The piece is done: its days leave the progress; true when the run is.
    bool FinishPiece();

private:
    CFixedPoint m_cost;
    CFixedPoint m_duration;
    CFixedPoint m_progress;
    CFixedPoint m_status = CFixedPoint(1);
    int m_size = 1;
    CProvince* m_location = nullptr;
    CCountryTag m_country;
    CCountryTag m_builder;
};

// One sub-unit of a unit item: its reserved id, name, type and the levels
// of its type's technologies.
class CBrigadeConstructionDefinition : public CPersistent
{
public:
    explicit CBrigadeConstructionDefinition(const CCountryTag& country);
    // Lets go of its name: a name is held once per holder.
    ~CBrigadeConstructionDefinition() override;
    CBrigadeConstructionDefinition(const CBrigadeConstructionDefinition&) = delete;
    CBrigadeConstructionDefinition& operator=(const CBrigadeConstructionDefinition&) = delete;

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    void CopyFrom(const CBrigadeConstructionDefinition& other);
    const CID& GetID() const { return m_id; }
    void SetID(const CID& id) { m_id = id; }
    const CString& GetName() const { return m_name; }
    // Also recorded as used by the country.
    void SetName(const CString& name);
    const CSubUnitDefinition* GetType() const { return m_type; }
    void SetType(const CSubUnitDefinition* type) { m_type = type; }
    const CList<int>& GetModel() const { return m_model; }
    void SetModel(const CList<int>& model) { m_model = model; }
    // Gives the sub-unit the brigade's type and levels and rebuilds its
    // statistics; answers the sum of the levels copied.
    int ApplyTo(CSubUnit& subUnit) const;
    // A copy of the statistics of a sub-unit built to the brigade, and the
    // level sum.
    std::unique_ptr<CSubUnitDefinition> BuildStatistics(int& levelSum) const;

private:
    void ReadHistoricalModel(CTokenReader& reader);

    CCountryTag m_country;
    CID m_id;
    CString m_name;
    const CSubUnitDefinition* m_type = nullptr;
    CList<int> m_model;
};

// A unit being built: a division, fleet or air group of the brigades,
// placed on the deployment queue when done.
class CMilitaryConstruction : public CConstruction
{
public:
    CMilitaryConstruction() = default;
    ~CMilitaryConstruction() override;

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    void AfterRead() override;

    bool Complete() override;
    int GetType() const override;
    CString GetName() const override;
    void RecomputeCost() override;
    bool IsMilitary() const override { return true; }
    void ForEachLastHeldId(const std::function<void(const CID&)>& visit) const override;

    const CID& GetReference() const { return m_unit; }
    void SetReference(const CID& unit) { m_unit = unit; }
    // Also recorded as used by the country.
    void SetName(const CString& name);
    const CString& GetUnitName() const { return m_name; }
    void AddBrigade(const CBrigadeConstructionDefinition& brigade);
    const CList<CBrigadeConstructionDefinition*>& GetBrigades() const { return m_brigades; }
    bool IsReserve() const { return m_reserve; }
    void SetReserve(bool reserve) { m_reserve = reserve; }
    const CID& GetTarget() const { return m_target; }
    void SetTarget(const CID& target) { m_target = target; }
    // The manpower each piece was charged when ordered; a cancel refunds it
    // for the pieces not yet built.
    CFixedPoint GetChargedManpower() const { return m_chargedManpower; }
    void SetChargedManpower(CFixedPoint perPiece) { m_chargedManpower = perPiece; }

private:
    void BuildUnit(CCountry& country);
    // The target when it is a unit of the item's country.
    CUnit* FindTargetUnit() const;

    CID m_unit;
    CString m_name;
    CList<CBrigadeConstructionDefinition*> m_brigades;
    bool m_reserve = false;
    CID m_target;
    CFixedPoint m_chargedManpower;
};

// A level of a building in the item's province, or for a building type
// without a fixed place a building deployment.
class CBuildingConstruction : public CConstruction
{
public:
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    bool Complete() override;
    int GetType() const override;
    CString GetName() const override;
    bool IsBuilding() const override { return true; }
    void ForEachLastHeldId(const std::function<void(const CID&)>& visit) const override;

    const CBuilding* GetBuilding() const { return m_building; }
    void SetBuilding(const CBuilding* building) { m_building = building; }
    int GetCount() const { return m_count; }

private:
    const CBuilding* m_building = nullptr;
    int m_count = 0;
};

// A batch of transports or escorts for the country's spare convoy ships.
class CConvoyConstruction : public CConstruction
{
public:
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    bool Complete() override;
    int GetType() const override;
    CString GetName() const override;
    bool IsConvoy() const override { return true; }

    bool IsEscort() const { return m_escort; }
    void SetEscort(bool escort) { m_escort = escort; }
    // The ships each piece of the run makes.
    static int GetShipsPerPiece();

private:
    bool m_escort = false;
};

// Raises the province's level of the building by 1.0, within 0 and the
// type's "max_level".
void RaiseBuildingLevel(CProvince& province, const CBuilding& building);

// A "BUILDING_DONE" message for the local player when the tag is the
// player's country.
void ShowBuildingDone(const CCountryTag& tag, const CBuilding& building, const CProvince& province);

// The console's instant construction: while on, every item the production
// step reaches with IC left completes at once.
bool IsInstantConstructionOn();
void SetInstantConstruction(bool on);
