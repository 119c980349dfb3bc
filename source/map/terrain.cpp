/*
 * Reads two kinds of terrain entry: CTerrain holds the values for the game rules,
 * CTerrainGraphical what the map shows. Both take their values key by key through ReadField. A
 * graphical entry finds its CTerrain by name through the map, so the terrain types must be there
 * before the entries that name them.
 */
#include "source/map/terrain.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/localisedtext.h"
#include "source/common/pairreader.h"
#include "source/map/map.h"

namespace {

// 0.010 in thousandths.
const int kLeastMovementCost = 10;

}  // namespace

// The five flags come from an exact match of the name; a terrain with another name has none of
// them set.
CTerrain::CTerrain(const CString& name, int index)
    : m_index(index),
      m_name(name),
      m_isPlains(name == "plains"),
      m_isMountain(name == "mountain"),
      m_isUrban(name == "urban"),
      m_isDesert(name == "desert"),
      m_isArctic(name == "arctic")
{
}

void CTerrain::Read(CTokenReader& reader)
{
    CPersistent::Read(reader);
    // The check waits until the whole entry is read, so it also catches an entry that never gave a
    // cost. A cost of 0.005 is raw 5 and is raised to raw 10.
    if (m_movementCost.GetRaw() < kLeastMovementCost) {
        m_movementCost.SetRaw(kLeastMovementCost);
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "WARNING: Terrain with movement_cost < 0.01 \n";
    }
}

void CTerrain::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordMovementCost:
        reader.ReadFixedPoint(m_movementCost);
        break;
    case kKeywordIsWater:
        reader.ReadBool(m_isWater);
        break;
    // Both spellings fill the same field, so the later one in an entry wins.
    case kKeywordDefence:
    case kKeywordDefender:
        reader.ReadFixedPoint(m_defence);
        break;
    case kKeywordAttack:
    case kKeywordAttacker:
        reader.ReadFixedPoint(m_attack);
        break;
    case kKeywordInlandSea:
        reader.ReadBool(m_isInlandSea);
        break;
    case kKeywordAttrition:
        reader.ReadFixedPoint(m_attrition);
        break;
    case kKeywordHumidity:
        reader.ReadFixedPoint(m_humidity);
        break;
    case kKeywordPrecipitation:
        reader.ReadFixedPoint(m_precipitation);
        break;
    default:
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "unknown key '" << reader.GetKey().text
                                                 << "' in file " << reader.GetFileName() << "\n";
        reader.SkipValue();
        break;
    }
}

CString CTerrain::GetLocalisedName() const
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), m_name);
}

// Only a reference to the map is kept, so the map must outlive this object.
CTerrainGraphical::CTerrainGraphical(const CString& name, int index, const CMap& map)
    : m_map(map), m_index(index), m_name(name)
{
}

void CTerrainGraphical::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordColor:
        // Appends, so a second colour list adds to the first instead of replacing it.
        reader.ReadIntVectorAppend(m_colours);
        break;
    case kKeywordObjects:
        ReadObjects(reader);
        break;
    case kKeywordType: {
        CString type;
        reader.ReadString(type);
        m_terrain = m_map.FindTerrain(type);
        break;
    }
    case kKeywordAltitude:
        reader.ReadFloat(m_altitude);
        break;
    case kKeywordHasTexture:
        reader.ReadBool(m_hasTexture);
        break;
    case kKeywordTree:
        reader.ReadString(m_tree);
        break;
    case kKeywordPriority:
        reader.ReadInt(m_priority);
        // The texture index follows the priority; an entry without a priority keeps -1 here.
        m_textureIndex = m_priority;
        break;
    case kKeywordTreeDensity:
        reader.ReadInt(m_treeDensity);
        break;
    default:
        reader.SkipValue();
        break;
    }
}

void CTerrainGraphical::ReadObjects(CTokenReader& reader)
{
    // Takes any key as an object name and keeps the file order; a repeated name gives a second
    // entry.
    CPairReader objects([this](CTokenReader& pairs) {
        CTerrainObject object{pairs.GetKey().text};
        pairs.ReadFloat(object.value);
        m_objects.push_back(object);
    });
    reader.ReadObject(&objects);
}
