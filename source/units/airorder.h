#pragma once

#include <functional>
#include <vector>

#include "source/country/countrytag.h"
#include "source/units/order.h"

class CGregorianDate;

// What every air mission shares: the target area around its home province
// (the order's target province), the current target, the wings the group was
// given, readiness by stance, the rule on flying hours and the way home. The
// current target is saved, since a group loaded in flight would otherwise
// turn home and the loaded game would part from the running one.
class CAirOrder : public COrder
{
public:
    // The area shapes of the air orders view.
    static constexpr int kShapeSingle = 0;
    static constexpr int kShapeCircle = 2;
    static constexpr int kShapeCone = 3;
    static constexpr int kShapeRegion = 4;

    // Counts the unit's wings by type.
    CAirOrder(CUnit* unit, CProvince* home);

    // The base keys, "return_to_base" and "priority" again, one "provinces"
    // per target, the wings of every air type and the current target.
    void WriteFields(CTokenWriter& writer) override;
    // A province off the map refuses the save with its file and line.
    void ReadField(CTokenReader& reader, int key) override;

    // Sends a group away from its base's province home.
    void OnStart() override;
    // The mission ends without a base, and at the base after its end date.
    bool HourlyUpdate() override;
    bool IsEngagementMission() const override { return true; }
    bool TakesTargetProvinces() const override { return true; }
    // The description of the mission's kind and the status line of the
    // group's situation (airordertexts.cpp).
    CString GetDescription() const override;
    CString GetStatusText() const override;
    // A group at its base takes off to fight in the air only when ready.
    bool CanFlyNow() const override { return IsReady(); }

    // False only for the single-destination kinds, when adding.
    virtual bool AcceptsTargetPick(bool) const { return true; }
    // Appends a valid province that the list does not hold yet.
    virtual void AddTargetProvince(CProvince* province);
    virtual bool IsValidTarget(CProvince& province) const { return IsInRange(province); }
    // Within the group's range of its base.
    virtual bool IsInRange(const CProvince& province) const;
    // The kind's choice among the target provinces; null when none.
    virtual CProvince* PickBestTarget() { return nullptr; }

    // The start has come, and strength and organisation reach the stance's
    // limits.
    bool IsReady() const;
    // Adds the unit's wings to the counts, by sub-unit type index.
    void CountWingsByType(std::vector<int>& counts) const;
    // Called on a reserve's mission: splits off a new group with the wings
    // the group has lost, of the types the reserve holds, and sends it to
    // join the group (airreserveorders.cpp).
    void ReinforceGroup(CUnit& group);
    // The wings given minus those the unit holds, by type.
    std::vector<int> GetMissingWings() const;
    const std::vector<int>& GetRequestedWings() const { return m_requestedWings; }
    // Whether the time setting lets the group fly over the province at the
    // date.
    bool AllowsFlyingAt(const CProvince& province, const CGregorianDate& date) const;
    // At a forbidden hour now, the group turns home or, moving in its base's
    // province, halts; false then.
    bool CheckFlyingHours(const CProvince& province);
    // The plain path home, held back from a forbidden arrival hour.
    void FlyToHomeProvince();

    // The target area (airorderarea.cpp): a pick by the air orders view,
    // adding or removing a province, or spanning the shape around it.
    void SetTarget(CProvince* province, bool adding);
    void SetShape(int shape) { m_shape = shape; }
    int GetShape() const { return m_shape; }
    void SetAngle(float angle);
    void SetRange(float range);
    void SetWidth(float width);
    float GetAngle() const { return m_angle; }
    float GetRange() const { return m_range; }
    float GetWidth() const { return m_width; }

    const std::vector<CProvince*>& GetTargetProvinces() const { return m_targets; }
    bool HoldsTarget(const CProvince* province) const;
    CProvince* GetCurrentTarget() const { return m_currentTarget; }
    void SetCurrentTarget(CProvince* province) { m_currentTarget = province; }

protected:
    // The owner of the province counts the group's owner as at war (its
    // relation's war flag), and the other way round.
    bool IsOwnerAtWarWithUs(const CProvince& province) const;
    bool IsAtWarWith(const CCountryTag& other) const;
    // The group's owner counts the province's owner as an enemy; rebels
    // count too.
    bool IsEnemyOwned(const CProvince& province) const;
    // The hour's step of a kind that runs a strike cycle: false without a
    // base.
    bool RunProvinceStrikeHour();
    bool RunUnitStrikeHour();
    // The first valid target province of the highest score; with a floor,
    // only scores above it count. Null when none does.
    CProvince* PickHighestScored(const std::function<CFixedPoint(CProvince&)>& score, const CFixedPoint* floor) const;
    // The two hourly cycles of the strike kinds.
    void RunProvinceStrike();
    void RunUnitStrike();
    // Stands in its base's province.
    bool IsInBaseProvince() const;
    bool HasFuel() const;
    bool IsPastEndDate() const;
    // The province after the one given in the target list: the first after
    // the last or for null, the given one when the list lacks it or is empty.
    CProvince* GetProvinceAfter(CProvince* province) const;
    // Gives the unit the plain path to the province; false without one.
    bool FlyTo(CProvince& province);
    // The strike cycles' flight to the current target, held back from a
    // forbidden arrival hour.
    void FlyToCurrentTarget();
    // Halts a group that would arrive at a forbidden hour.
    void AvoidForbiddenArrival(const CProvince& destination);

private:
    void ReadWings(CTokenReader& reader, int index);
    // Steps 3 and 4 of a pick: the area of the shape from scratch.
    void BuildArea();
    // Depth first from the home province, on a stack of its own so that a
    // wide area cannot exhaust the call stack; a province once reached is
    // not tried again.
    void SearchArea(CProvince& home, int limit);
    bool SpreadsTo(const CProvince& home, const CProvince& province, int limit) const;

    std::vector<int> m_requestedWings;
    std::vector<CProvince*> m_targets;
    CProvince* m_areaReference = nullptr;
    CProvince* m_currentTarget = nullptr;
    int m_shape = kShapeSingle;
    float m_angle = 0.0f;
    float m_range = 100.0f;
    float m_width = 1.0471975803375244f;
};

// The bearing from one province to another, in radians, as the cone reads
// it.
float GetAirBearing(const CProvince& from, const CProvince& to);
// Whether the bearing lies in the cone of the angle and full width.
bool IsBearingInCone(float bearing, float angle, float width);
