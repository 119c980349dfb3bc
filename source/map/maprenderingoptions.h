#pragma once

#include "morvanelib/tokens/persistent.h"

class CTokenWriter;

// What the world map draws: the layers the player has switched on, and the
// layers and mode of the current map-mode button. Only the player's choices
// are kept in the settings file.
class CMapRenderingOptions : public CPersistent
{
public:
    static constexpr int kLayerTrees = 0x1;
    static constexpr int kLayerOnMap = 0x40;

    void SetRenderTrees(bool renderTrees);
    // Switches the given layers over; the tree switch follows its layer.
    void ToggleLayers(int layers);
    // The layers that are both switched on and drawn in the current map mode.
    int GetActiveLayers() const { return m_layerMask & m_layerFlags; }
    void SetLayerMask(int mask) { m_layerMask = mask; }
    // The layers the player has switched on, whatever the map mode draws.
    int GetLayerFlags() const { return m_layerFlags; }
    int GetMapMode() const { return m_mapMode; }
    void SetMapMode(int mapMode) { m_mapMode = mapMode; }
    bool GetMapModeFlag() const { return m_mapModeFlag; }
    void SetMapModeFlag(bool flag) { m_mapModeFlag = flag; }
    bool GetSimpleWater() const { return m_simpleWater; }
    void SetSimpleWater(bool simpleWater) { m_simpleWater = simpleWater; }
    bool GetAlwaysCounters() const { return m_alwaysCounters; }
    void SetAlwaysCounters(bool alwaysCounters) { m_alwaysCounters = alwaysCounters; }
    // 0 in the terrain map modes, else the map mode colours the provinces.
    int GetTerrainStyle() const { return m_terrainStyle; }
    void SetTerrainStyle(int terrainStyle) { m_terrainStyle = terrainStyle; }

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    // The tree and on-map layers follow their switches.
    void AfterRead() override;

private:
    bool m_renderTrees = true;
    bool m_simpleWater = false;
    bool m_mapModeFlag = false;
    int m_layerFlags = 0xffff;
    int m_layerMask = 0xffff;
    int m_mapMode = 0;
    bool m_onMap = true;
    bool m_alwaysCounters = false;
    int m_terrainStyle = 0;
};
