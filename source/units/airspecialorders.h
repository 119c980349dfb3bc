#pragma once

#include "source/game/ref.h"
#include "source/units/airorder.h"

// Flies supplies and fuel from the base to the friendly target province
// that needs them most, and comes back for more until its end date.
class CTransportSuppliesOrder : public CAirOrder
{
public:
    using CAirOrder::CAirOrder;

    // The base keys, then "supplies" and "fuel" carried.
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    // A land home province, and planes that can carry.
    bool CanExecute() override;
    void OnStart() override { RunProvinceStrike(); }
    bool HourlyUpdate() override;
    int GetType() const override;
    // Any province of a friend.
    bool IsValidTarget(CProvince& province) const override;
    // The last valid target that draws more than it receives; else the
    // first valid one.
    CProvince* PickBestTarget() override;
    CFixedPoint GetCarriedSupplies() const { return m_supplies; }
    CFixedPoint GetCarriedFuel() const { return m_fuel; }

private:
    void Deliver(CProvince& target);
    // Takes the target's need of the goods, at most the capability, from the
    // base province's store; the base's draw grows by the need.
    CFixedPoint Load(CProvince& target, int goods);

    CFixedPoint m_supplies;
    CFixedPoint m_fuel;
};

// The missions that fly to their home province alone: one destination,
// any distance the kind allows, no engagement of their own.
class CSingleFlightOrder : public CAirOrder
{
public:
    using CAirOrder::CAirOrder;

    bool IsEngagementMission() const override { return false; }
    bool AcceptsTargetPick(bool adding) const override { return !adding; }
};

// Drops the armies the planes carry over an enemy province.
class CParadropMission : public CSingleFlightOrder
{
public:
    using CSingleFlightOrder::CSingleFlightOrder;

    // A land home province held by an enemy.
    bool CanExecute() override;
    void OnStart() override { FlyToHomeProvince(); }
    // Finished at the base with nothing aboard.
    bool HourlyUpdate() override;
    int GetType() const override;
};

// Takes one of the country's nuclear weapons to an enemy province and
// detonates it there. A weapon not dropped goes back to the stock.
class CNukeMission : public CSingleFlightOrder
{
public:
    using CSingleFlightOrder::CSingleFlightOrder;
    ~CNukeMission() override;

    // The base keys, then "nukes" loaded.
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    // A home province held by an enemy.
    bool CanExecute() override;
    // Loads a weapon from a stock of at least one, then flies.
    void OnStart() override;
    bool HourlyUpdate() override;
    int GetType() const override;
    bool HasNuke() const { return m_loaded > 0; }

private:
    void Detonate(CProvince& target);
    void StrikeUnits(CProvince& target);
    static void CountLosses(CUnit& unit);
    void ReportDetonation(const CProvince& target, CFixedPoint unityChange) const;

    int m_loaded = 0;
};

// Moves the group's base to the air base of a friendly province and flies
// there.
class CRebaseAirOrder : public CSingleFlightOrder
{
public:
    using CSingleFlightOrder::CSingleFlightOrder;

    // A friendly province with an air base whose owner is not at war with
    // the group's.
    bool CanExecute() override;
    void OnStart() override { FlyHome(); }
    bool HourlyUpdate() override;
    int GetType() const override;
    bool IsInRange(const CProvince&) const override { return true; }
    // Out of battle and standing, the plain path to the home province.
    void FlyHome();
};

// Moves the group onto a carrier with room in a fleet of its country in the
// home province.
class CRebaseToCarrierMission : public CSingleFlightOrder
{
public:
    using CSingleFlightOrder::CSingleFlightOrder;

    // The base keys, then "carrier_target" with the fleet.
    void WriteFields(CTokenWriter& writer) override;
    // A "carrier_target" naming no unit refuses the save.
    void ReadField(CTokenReader& reader, int key) override;

    // The home province holds a carrier with room for the group.
    bool CanExecute() override;
    // Chooses the fleet and its carrier, which becomes the group's base.
    void OnStart() override;
    // Finished aboard, or when the fleet is gone.
    bool HourlyUpdate() override;
    int GetType() const override;
    bool IsInRange(const CProvince&) const override { return true; }
    CUnit* GetCarrierFleet() const { return m_carrierFleet.ResolveUnit(); }

private:
    // The plain path to where the fleet stands.
    void FlyToUnit(const CUnit& fleet);

    mutable CRef m_carrierFleet;
};
