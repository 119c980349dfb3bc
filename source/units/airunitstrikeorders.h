#pragma once

#include "source/units/airorder.h"

// The missions that go after enemy units: they work through their target
// provinces in turn, fall back to the province with the most enemy strength,
// and chain from one target to the next without going home in between.
class CUnitStrikeOrder : public CAirOrder
{
public:
    using CAirOrder::CAirOrder;

    void OnStart() override;
    bool HourlyUpdate() override { return RunUnitStrikeHour(); }

protected:
    // The valid target province of the highest score above 0; the earlier
    // of equal scores. Null when none scores above 0.
    CProvince* FindBestScored() const;
    // -10000 for the current target, -20000 below intel level 2, else the
    // kind's value.
    CFixedPoint GetScore(const CProvince& province) const;
    virtual CFixedPoint GetEnemyValue(const CProvince& province) const = 0;
    // The enemy strength of the armies in the province, cut to a hundredth
    // after each army that the kind does not care for.
    CFixedPoint SumArmies(const CProvince& province, bool (*counts)(const CUnit&)) const;
    // The owner's intel on the province is at least 2 and units stand there.
    bool IsWatched(const CProvince& province) const;
    // An army of a country at war with the group's owner stands there and
    // passes the test.
    bool HoldsEnemyArmy(const CProvince& province, bool (*test)(const CUnit&)) const;
};

// Armies on the move.
class CAirInterdictionOrder : public CUnitStrikeOrder
{
public:
    using CUnitStrikeOrder::CUnitStrikeOrder;

    // The home province is land and its owner an enemy.
    bool CanExecute() override;
    int GetType() const override;
    // The current target, and on the way any watched province with a
    // moving enemy army.
    bool AcceptsProvince(const CProvince* province) const override;
    bool AttacksLandUnits() const override { return true; }
    bool IsValidTarget(CProvince& province) const override;
    CProvince* PickBestTarget() override;

protected:
    CFixedPoint GetEnemyValue(const CProvince& province) const override;
};

// Armies in battle.
class CGroundAttackOrder : public CUnitStrikeOrder
{
public:
    using CUnitStrikeOrder::CUnitStrikeOrder;

    // The home province is land.
    bool CanExecute() override;
    int GetType() const override;
    // The current target, and on the way any watched province where an
    // enemy army fights.
    bool AcceptsProvince(const CProvince* province) const override;
    bool AttacksLandUnits() const override { return true; }
    bool FocusesFrontline() const override { return true; }
    bool IsValidTarget(CProvince& province) const override;
    CProvince* PickBestTarget() override;

protected:
    CFixedPoint GetEnemyValue(const CProvince& province) const override;
};

// Fleets at sea, and air groups at their base.
class CNavalStrikeOrder : public CUnitStrikeOrder
{
public:
    using CUnitStrikeOrder::CUnitStrikeOrder;

    // The home province is sea.
    bool CanExecute() override;
    int GetType() const override;
    bool AcceptsProvince(const CProvince* province) const override;
    bool BombsProvince() const override { return true; }
    bool AttacksShips() const override { return true; }
    bool AttacksAirUnits() const override { return true; }
    bool IsValidTarget(CProvince& province) const override;
    CProvince* PickBestTarget() override;

protected:
    CFixedPoint GetEnemyValue(const CProvince& province) const override;
};

// Convoys on their routes: the group raids them itself from over its
// target, at most once every 12 hours, and starts no bombing.
class CAirConvoyRaid : public CUnitStrikeOrder
{
public:
    static constexpr int kRaidPauseHours = 12;

    using CUnitStrikeOrder::CUnitStrikeOrder;

    // The base keys, then "raid_pause" while it is not 0.
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    // The home province is sea.
    bool CanExecute() override;
    bool HourlyUpdate() override;
    int GetType() const override;
    bool IsValidTarget(CProvince&) const override { return true; }
    // The target province, other than where the group stands, with the most
    // enemy transports passing; the earlier of equal ones.
    CProvince* PickBestTarget() override;
    int GetRaidPause() const { return m_raidPause; }

protected:
    CFixedPoint GetEnemyValue(const CProvince&) const override { return CFixedPoint(); }

private:
    int m_raidPause = 0;
};
