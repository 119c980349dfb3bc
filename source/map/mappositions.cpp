/*
 * Reads where each province's unit, city, text and buildings stand, and writes those positions
 * back. ReadPositions finds the template for each block, and ReadPosition hands every field to its
 * own reader. Along the way naval bases open ports, and afterwards the open seas are numbered;
 * both draw on m_navalNodeCount, so one run of indices covers ports and seas. Provinces,
 * templates, their land or sea kind and the province lookup must be ready beforehand, since
 * placing units and opening ports consult them.
 */
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/common/pairreader.h"
#include "source/game/savegamefile.h"
#include "source/map/building.h"
#include "source/map/map.h"
#include "source/map/mappoint.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"

namespace {

// Where a naval base looks for its sea when its own pixel is land.
const float kPortProbes[4][2] = {{1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}, {0.0f, -1.0f}};

}  // namespace

void CMap::ReadPositions()
{
    m_navalNodeCount = 0;
    ReadBlockEntries(m_positionsFile, [this](CTokenReader& reader) {
        const int id = reader.GetKey().GetInt();
        // Id 0 and ids past the tables are refused before indexing. The value still has to be
        // skipped so that the reader reaches the next entry.
        if (id <= 0 || id >= m_maxProvinces) {
            reader.SkipValue();
            return;
        }
        CProvinceTemplate& provinceTemplate = *m_provinceTemplates[id];
        CPairReader fields([&](CTokenReader& field) { ReadPosition(field, provinceTemplate); });
        reader.ReadObject(&fields);
    });
    // Runs after the whole file, so ports come first: with three ports they hold 0 to 2 and the
    // seas start at 3.
    NumberOpenSeas();
}

void CMap::ReadPosition(CTokenReader& reader, CProvinceTemplate& provinceTemplate)
{
    switch (reader.GetKey().type) {
    case kKeywordUnit:
        ReadUnitPosition(reader, provinceTemplate);
        break;
    case kKeywordCity: {
        // Starts from the present position, so a block naming only x leaves y alone.
        CMapPoint city = provinceTemplate.GetCityPosition();
        if (ReadBlock(reader, city))
            provinceTemplate.SetCityPosition(city);
        break;
    }
    case kKeywordTextPosition:
        ReadTextPosition(reader, provinceTemplate);
        break;
    case kKeywordTextRotation: {
        float rotation = provinceTemplate.GetTextRotation();
        reader.ReadFloat(rotation);
        provinceTemplate.SetTextRotation(rotation);
        break;
    }
    case kKeywordTextScale: {
        float scale = provinceTemplate.GetTextScale();
        reader.ReadFloat(scale);
        provinceTemplate.SetTextScale(scale);
        break;
    }
    case kKeywordBuildingPosition:
        ReadBuildingPositions(provinceTemplate, reader);
        break;
    case kKeywordBuildingNudge:
        ReadBuildingNudges(provinceTemplate, reader);
        break;
    default:
        reader.SkipValue();
        break;
    }
}

// If the value is no block, ReadBlock logs it and the point comes back as constructed; a single
// missing coordinate likewise stays unset by the file.
CPoint<int> CMap::ReadIntPoint(CTokenReader& reader)
{
    CPoint<int> point;
    CPairReader coordinates([&](CTokenReader& coordinate) {
        if (coordinate.GetKey().type == kKeywordX)
            point.x = coordinate.GetValue().GetInt();
        else if (coordinate.GetKey().type == kKeywordY)
            point.y = coordinate.GetValue().GetInt();
        else
            coordinate.SkipValue();
    });
    ReadBlock(reader, coordinates);
    return point;
}

// Positions outside the map are refused: they would be looked up in the
// map's tables.
bool CMap::PlaceUnit(CProvinceTemplate& provinceTemplate, const CPoint<int>& position, const char* kind)
{
    if (!IsInsideMap(position.x, position.y)) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Unit position outside the map for " << kind << "#"
                                                 << provinceTemplate.GetId() << " " << provinceTemplate.GetName()
                                                 << "\n";
        // The template keeps its earlier unit position.
        return false;
    }
    provinceTemplate.SetUnitPosition(position.x, position.y);
    // Inside the map but on another province is only reported: the position has been stored
    // already and the result is still true.
    if (GetProvinceIdAt(position.x, position.y) != provinceTemplate.GetId()) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Unit position outside province for " << kind << "#"
                                                 << provinceTemplate.GetId() << " " << provinceTemplate.GetName()
                                                 << "\n";
    }
    return true;
}

void CMap::ReadUnitPosition(CTokenReader& reader, CProvinceTemplate& provinceTemplate)
{
    PlaceUnit(provinceTemplate, ReadIntPoint(reader), "");
}

void CMap::ReadTextPosition(CTokenReader& reader, CProvinceTemplate& provinceTemplate)
{
    CMapPoint text = provinceTemplate.GetTextPosition();
    if (!ReadBlock(reader, text))
        return;
    provinceTemplate.SetTextPosition(text);
    // A sea zone's unit stands where its text does: text at (120.7, 45.2) puts the unit at (120,
    // 45). If the block also has a unit field, the later of the two in the file wins.
    if (!provinceTemplate.IsLand())
        PlaceUnit(provinceTemplate, text.ToIntPoint(), "seazone ");
}

void CMap::ReadBuildingPositions(CProvinceTemplate& provinceTemplate, CTokenReader& reader)
{
    CPairReader buildings([&](CTokenReader& entry) {
        const CBuilding* building = GetBuildingDataBase().GetBuildingByName(entry.GetKey().text);
        // A building name the database does not know is passed over without an error, value
        // included.
        if (!building) {
            entry.SkipValue();
            return;
        }
        CMapPoint position;
        if (!ReadBlock(entry, position))
            return;
        provinceTemplate.SetBuildingPosition(*building, position);
        // Compares addresses, relying on the database handing out the same object for the type by
        // either route.
        if (building == GetBuildingDataBase().GetNavalBaseType())
            OpenPort(provinceTemplate, position);
    });
    ReadBlock(reader, buildings);
}

void CMap::ReadBuildingNudges(CProvinceTemplate& provinceTemplate, CTokenReader& reader)
{
    CPairReader nudges([&](CTokenReader& entry) {
        const CBuilding* building = GetBuildingDataBase().GetBuildingByName(entry.GetKey().text);
        if (!building) {
            entry.SkipValue();
            return;
        }
        // Starts from zero, not from the nudge the template already has.
        float nudge = 0.0f;
        entry.ReadFloat(nudge);
        provinceTemplate.SetBuildingNudge(*building, nudge);
    });
    ReadBlock(reader, nudges);
}

// The sea the naval base lies in, or the first sea beside it, becomes the
// port's sea zone; the port takes the next naval index. A file naming more
// naval bases than there are provinces would make the distance table grow
// without bound, so the surplus is refused.
void CMap::OpenPort(CProvinceTemplate& provinceTemplate, const CMapPoint& position)
{
    const CPoint<int> at = position.ToIntPoint();
    // From here sea is whatever province lies under the base; it may turn out to be land and is
    // then replaced by the search below.
    const CProvinceTemplate* sea = GetProvinceTemplate(GetProvinceIdAt(at.x, at.y));
    if (!sea)
        return;
    if (sea->IsLand()) {
        // A base on province 0 gets no port, even with sea beside it.
        if (sea->GetId() == 0)
            return;
        sea = nullptr;
        // Tries one pixel each way in the table's order, and the first sea wins. A base at (10.5,
        // 20.5) tests pixels (11, 20), (10, 21), (9, 20) and (10, 19); diagonals are not tried.
        for (const auto& probe : kPortProbes) {
            const CPoint<int> beside = CMapPoint(position.x + probe[0], position.y + probe[1]).ToIntPoint();
            const CProvinceTemplate* candidate = GetProvinceTemplate(GetProvinceIdAt(beside.x, beside.y));
            if (candidate && !candidate->IsLand()) {
                sea = candidate;
                break;
            }
        }
        if (!sea)
            return;
    }
    if (m_navalNodeCount >= m_maxProvinces) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "More naval bases than provinces in " << m_positionsFile
                                                 << "; the one of #" << provinceTemplate.GetId() << " is left out\n";
        return;
    }
    provinceTemplate.SetNavalBaseSeaZone(sea->GetId());
    m_provinces[provinceTemplate.GetId()]->CreatePort(sea->GetId());
    // The counter advances only after every refusal above, so bases left out make no gaps in the
    // numbering.
    provinceTemplate.SetNavalIndex(m_navalNodeCount++);
}

// A negative index means not numbered yet. Land and enclosed water are passed over and get no
// index here, and the seas are numbered in order of id.
void CMap::NumberOpenSeas()
{
    for (int id = 1; id < m_maxProvinces; ++id) {
        CProvinceTemplate& provinceTemplate = *m_provinceTemplates[id];
        if (provinceTemplate.GetNavalIndex() < 0 && !provinceTemplate.IsLand() &&
            !provinceTemplate.IsEnclosedWater(*this))
            provinceTemplate.SetNavalIndex(m_navalNodeCount++);
    }
}

// Written aside and renamed into place: a failure (CFileException) leaves
// the old file.
void CMap::WritePositionsFile() const
{
    WriteFileAside(m_positionsFile, [this](const CString& temporary) {
        // The writer is local to the lambda, so it is destroyed before WriteFileAside carries on
        // with the finished file.
        CTokenWriter writer(temporary, false, false, 1);
        // Starts at 1 to match ReadPositions, which refuses id 0.
        for (int id = 1; id < m_maxProvinces; ++id)
            m_provinceTemplates[id]->Write(writer);
    });
}
