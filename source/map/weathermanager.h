#pragma once

#include <memory>
#include <vector>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/tokens/persistent.h"

class CGameState;
class CProvince;
class CWeatherFront;

// The large-scale weather of the map, stepped each hour before the
// provinces' own: the high-pressure zones push the pressure up around them,
// and the low-pressure zones, each in its seasons, spawn the fronts that
// cross the map. Saved as the game state's "weather" block, with each
// zone's cool-down and last heading, so that a loaded game draws as the
// running one would.
class CWeatherManager : public CPersistent
{
public:
    // The fronts cover the state's provinces.
    explicit CWeatherManager(const CGameState& state);
    ~CWeatherManager() override;
    CWeatherManager(const CWeatherManager&) = delete;
    CWeatherManager& operator=(const CWeatherManager&) = delete;

    // One hour. The random draws come in a fixed order: for each front
    // spawned, in zone order, its heading (only when the zone has none),
    // its zone's cool-down and its pressure drop.
    void HourlyUpdate();
    // The zones' cool-downs and headings anew, and the weather defines.
    void Init();
    // No fronts and no zone state, as for a new game.
    void Clear();

    const std::vector<std::unique_ptr<CWeatherFront>>& GetFronts() const { return m_fronts; }
    const std::vector<int>& GetSpawnCooldowns() const { return m_spawnCooldowns; }
    const std::vector<CFixedPoint>& GetZoneDirections() const { return m_zoneDirections; }

    // Zone lists that do not fit the map's zones, and fronts over provinces
    // the map does not have, refuse the save (CFileException).
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    void AfterRead() override;

private:
    void SpreadHighPressure(CProvince& source);
    std::unique_ptr<CWeatherFront> SpawnFront();
    bool CanSpawn(int zone, CProvince& home);
    int CountFrontsFrom(const CProvince& home) const;
    void MoveFronts();
    int GetFrontsPerZone() const;
    static int GetZoneCount();
    static void CheckZoneCount(std::size_t count);

    const CGameState& m_state;
    std::vector<std::unique_ptr<CWeatherFront>> m_fronts;
    std::vector<int> m_spawnCooldowns;
    std::vector<CFixedPoint> m_zoneDirections;
    // The high-pressure walk's queue, which keeps what it took, and the
    // provinces whose distance it set.
    std::vector<CProvince*> m_queue;
    std::vector<CProvince*> m_touched;
    // Whether the weather defines were taken since the zone state was
    // cleared or read: a loaded game takes them at its first hour.
    bool m_definesTaken = false;
};
