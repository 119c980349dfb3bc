#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "morvanelib/core/array.h"
#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"

class CMap;

// A terrain type: what the game rules use of the ground.
class CTerrain : public CPersistent
{
public:
    CTerrain(const CString& name, int index);

    // Keeps the movement cost at 0.010 at least.
    void Read(CTokenReader& reader) override;
    void ReadField(CTokenReader& reader, int key) override;

    virtual CString GetLocalisedName() const;
    virtual const CString& GetName() const { return m_name; }

    int GetIndex() const { return m_index; }
    CFixedPoint GetMovementCost() const { return m_movementCost; }
    bool IsWater() const { return m_isWater; }
    CFixedPoint GetDefence() const { return m_defence; }
    CFixedPoint GetAttack() const { return m_attack; }
    bool IsInlandSea() const { return m_isInlandSea; }
    CFixedPoint GetAttrition() const { return m_attrition; }
    CFixedPoint GetHumidity() const { return m_humidity; }
    CFixedPoint GetPrecipitation() const { return m_precipitation; }
    bool IsPlains() const { return m_isPlains; }
    bool IsMountain() const { return m_isMountain; }
    bool IsUrban() const { return m_isUrban; }
    bool IsDesert() const { return m_isDesert; }
    bool IsArctic() const { return m_isArctic; }

private:
    int m_index;
    CString m_name;
    CFixedPoint m_movementCost;
    bool m_isWater = false;
    CFixedPoint m_defence;
    CFixedPoint m_attack;
    bool m_isInlandSea = false;
    CFixedPoint m_attrition;
    CFixedPoint m_humidity;
    CFixedPoint m_precipitation;
    bool m_isPlains;
    bool m_isMountain;
    bool m_isUrban;
    bool m_isDesert;
    bool m_isArctic;
};

// One decorative object of a terrain colour entry and its value.
struct CTerrainObject
{
    CString name;
    float value = 0.0f;
};

// The colour indices of the terrain bitmap that show one terrain type, with
// what the map renderer draws for them.
class CTerrainGraphical : public CPersistent
{
public:
    // "type" is looked up among the map's terrain types read so far.
    CTerrainGraphical(const CString& name, int index, const CMap& map);

    void ReadField(CTokenReader& reader, int key) override;

    virtual CString GetNameCopy() const { return m_name; }
    virtual const CString& GetName() const { return m_name; }

    int GetIndex() const { return m_index; }
    CTerrain* GetTerrain() const { return m_terrain; }
    const CArray<int>& GetColours() const { return m_colours; }
    float GetAltitude() const { return m_altitude; }
    bool HasTexture() const { return m_hasTexture; }
    const CString& GetTree() const { return m_tree; }
    int GetPriority() const { return m_priority; }
    int GetTextureIndex() const { return m_textureIndex; }
    int GetTreeDensity() const { return m_treeDensity; }
    const std::vector<CTerrainObject>& GetObjects() const { return m_objects; }

private:
    void ReadObjects(CTokenReader& reader);

    const CMap& m_map;
    int m_index;
    CTerrain* m_terrain = nullptr;
    CString m_name;
    CArray<int> m_colours;
    float m_altitude = 0.0f;
    bool m_hasTexture = true;
    CString m_tree;
    int m_priority = 0;
    int m_textureIndex = -1;
    int m_treeDensity = -1;
    std::vector<CTerrainObject> m_objects;
};
