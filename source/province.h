#pragma once

#include <memory>

#include "morvanelib/list.h"
#include "morvanelib/persistent.h"
#include "source/port.h"

class CContinent;
class CRegion;

// The game state of one province. So far what the map load fills in (the
// continent, the regions and the port) and its victory points, which show
// that a province block survives saving and loading.
class CProvince : public CPersistent
{
public:
    explicit CProvince(int id) : m_id(id) {}
    CProvince(const CProvince&) = delete;
    CProvince& operator=(const CProvince&) = delete;

    int GetId() const { return m_id; }

    // Saved under the province id; keys of the state that is not built yet
    // are passed over.
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    void Reset() { m_points = 0; }
    // The province's steps in the game's updates; they come with the
    // province's own model.
    void HourlyUpdate() {}
    void DailyUpdate() {}
    void MonthlyUpdate() {}

    int GetVictoryPoints() const { return m_points; }
    void SetVictoryPoints(int points) { m_points = points; }

    CContinent* GetContinent() const { return m_continent; }
    void SetContinent(CContinent* continent) { m_continent = continent; }

    const CList<CRegion*>& GetRegions() const { return m_regions; }
    void AddRegion(CRegion* region) { m_regions.AddTail(region); }

    CPort* GetPort() const { return m_port.get(); }
    // Replaces the port, if any.
    void CreatePort(int seaZone) { m_port = std::make_unique<CPort>(seaZone); }

private:
    int m_id;
    int m_points = 0;
    std::unique_ptr<CPort> m_port;
    CList<CRegion*> m_regions;
    CContinent* m_continent = nullptr;
};

// The provinces the map creates.
class CMapProvince : public CProvince
{
public:
    using CProvince::CProvince;
};
