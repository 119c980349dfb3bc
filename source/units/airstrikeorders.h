#pragma once

#include "source/units/airorder.h"

// The missions that bomb what a province holds: they pick the best-scored
// valid target at their base, fly there, and the combat manager bombs the
// province on arrival, lowering the buildings of the kind's effect.
class CProvinceStrikeOrder : public CAirOrder
{
public:
    using CAirOrder::CAirOrder;

    // The home province is land and its owner an enemy.
    bool CanExecute() override;
    void OnStart() override;
    bool HourlyUpdate() override { return RunProvinceStrikeHour(); }
    bool AcceptsProvince(const CProvince* province) const override;
    bool BombsProvince() const override { return true; }
    bool TargetsBuilding(const CBuilding& building) const override;
    // A sea province, or one whose owner is at war with the group's.
    bool IsValidTarget(CProvince& province) const override;
    // The first of the highest-scored valid targets.
    CProvince* PickBestTarget() override;

protected:
    virtual CFixedPoint GetScore(CProvince& province) const = 0;
    // The modifier type of the buildings the bombing lowers.
    virtual int GetBuildingEffect() const = 0;
    // The value divided by the province's local anti-air total, when any.
    static CFixedPoint DivideByAntiAir(CFixedPoint value, const CProvince& province);
    // Some province of the list has a base of the building (the air or the
    // naval one) and an enemy owner.
    bool HasEnemyBaseAmong(const std::vector<CProvince*>& provinces, bool naval) const;
};

// Industry and resource production.
class CStrategicBombOrder : public CProvinceStrikeOrder
{
public:
    using CProvinceStrikeOrder::CProvinceStrikeOrder;

    int GetType() const override;
    bool TargetsProduction(int goods) const override;

protected:
    CFixedPoint GetScore(CProvince& province) const override;
    int GetBuildingEffect() const override;
};

// Supply stores and infrastructure.
class CBombLogisiticsOrder : public CProvinceStrikeOrder
{
public:
    using CProvinceStrikeOrder::CProvinceStrikeOrder;

    int GetType() const override;
    bool TargetsStockpile(int goods) const override;
    // Also a province without stored supplies needs infrastructure.
    bool IsValidTarget(CProvince& province) const override;

protected:
    CFixedPoint GetScore(CProvince& province) const override;
    int GetBuildingEffect() const override;
};

// Air bases, and the air groups standing at them.
class CBombRunwayOrder : public CProvinceStrikeOrder
{
public:
    using CProvinceStrikeOrder::CProvinceStrikeOrder;

    int GetType() const override;
    bool CheckExecute(std::vector<CProvince*> provinces) override;
    bool AttacksAirUnits() const override { return true; }
    // Only a province with an air base.
    bool IsValidTarget(CProvince& province) const override;

protected:
    CFixedPoint GetScore(CProvince& province) const override;
    int GetBuildingEffect() const override;
};

// Radar installations, and the air groups standing at their base.
class CBombInstallationOrder : public CProvinceStrikeOrder
{
public:
    using CProvinceStrikeOrder::CProvinceStrikeOrder;

    int GetType() const override;
    bool AttacksAirUnits() const override { return true; }

protected:
    CFixedPoint GetScore(CProvince& province) const override;
    int GetBuildingEffect() const override;
};

// Naval bases and the ships lying in port.
class CPortStrikeOrder : public CProvinceStrikeOrder
{
public:
    using CProvinceStrikeOrder::CProvinceStrikeOrder;

    int GetType() const override;
    // The home province is land.
    bool CanExecute() override;
    bool CheckExecute(std::vector<CProvince*> provinces) override;
    bool AttacksShips() const override { return true; }
    // At war, at sea too.
    bool IsValidTarget(CProvince& province) const override;

protected:
    CFixedPoint GetScore(CProvince& province) const override;
    int GetBuildingEffect() const override;
};
