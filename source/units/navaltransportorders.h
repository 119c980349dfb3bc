#pragma once

#include "source/units/navalorder.h"

class CCarrierUnit;

// Carries the armies loaded at the base to a friendly port, lands them and
// comes home, where it stays until it is replaced.
class CNavalTransportOrder : public CNavalOrder
{
public:
    using CNavalOrder::CNavalOrder;

    // Out of battle, to a naval base within the range that the fleet may
    // enter.
    bool CanExecute() override;
    void OnStart() override {}
    bool HourlyUpdate() override;
    int GetType() const override;
    bool IsEngagementMission() const override { return true; }

private:
    void Sail();
};

// Carries the armies aboard to the sea next to an enemy coast and sends
// them ashore, covering the beachhead while the battle lasts.
class CNavalInvasionOrder : public CNavalOrder
{
public:
    using CNavalOrder::CNavalOrder;

    // The naval keys and, when chosen, "transport" with the landing
    // province.
    void WriteFields(CTokenWriter& writer) override;
    // A landing province off the map refuses the save with its file and
    // line.
    void ReadField(CTokenReader& reader, int key) override;

    // Out of battle, with armies aboard of which the first may land in the
    // target, a land province within the range.
    bool CanExecute() override;
    // Chooses the landing province: the sea neighbour of the target nearest
    // to it by sea that the fleet may sail to.
    void OnStart() override;
    bool HourlyUpdate() override;
    int GetType() const override;
    bool IsEngagementMission() const override { return true; }
    CProvince* GetLandingProvince() const { return m_landing; }

private:
    // False when an army may not land or finds no way ashore: the invasion
    // is called off.
    bool Land(const CCarrierUnit& fleet);
    // After the landing: true while the fleet covers the beachhead.
    bool Cover();
    bool IsAwaitingRetreat() const;

    CProvince* m_landing = nullptr;
};
