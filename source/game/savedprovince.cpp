/*
 * Turns the numbers in saves and data files into provinces and building types, and reports those
 * that name none. ReadSavedProvince reads a number and passes it to FindSavedProvince, which
 * searches the state being read or the map; buildings come from their own table in both cases.
 */
#include "source/game/savedprovince.h"

#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"
#include "source/game/gamestate.h"
#include "source/map/building.h"
#include "source/map/map.h"
#include "source/map/province.h"

namespace {

void RejectNumber(CTokenReader& reader, const CString& what, int number, const CString& owner)
{
    LogDataError(reader, "no " + what + " " + CString::FromInt(number) + " for " + owner);
    if (IsReadingSaveGame())
        reader.SkipUnexpected();
}

// A save looks in the state it fills; the data files, read before any game,
// in the map.
CProvince* FindProvince(int id)
{
    if (IsReadingSaveGame())
        return GetStateBeingRead().GetProvince(id);
    const CMap* map = GetMap();
    return map ? map->GetProvince(id) : nullptr;
}

} // namespace

CProvince* FindSavedProvince(CTokenReader& reader, int id, const CString& owner)
{
    // Comes before the lookup because without a map each number would fail and be reported.
    if (!IsReadingSaveGame() && !GetMap())
        return nullptr;
    CProvince* province = id > 0 ? FindProvince(id) : nullptr;
    if (!province)
        RejectNumber(reader, "province", id, owner);
    return province;
}

CProvince* ReadSavedProvince(CTokenReader& reader, const CString& owner)
{
    int id = 0;
    reader.ReadInt(id);
    return FindSavedProvince(reader, id, owner);
}

const CBuilding* ReadSavedBuilding(CTokenReader& reader, const CString& owner)
{
    int index = 0;
    reader.ReadInt(index);
    const CBuildingDataBase& buildings = GetBuildingDataBase();
    // Index 0 is refused like a negative one: with a count of 5, the numbers 1 to 4 are accepted.
    if (index > 0 && index < buildings.GetBuildingCount())
        return buildings.GetBuilding(index);
    // Data files read without the world, as tools read them, name nothing.
    if (!IsReadingSaveGame() && !GetMap())
        return nullptr;
    RejectNumber(reader, "building", index, owner);
    return nullptr;
}
