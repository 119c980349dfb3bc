/*
 * Holds the cheat switches and moves them to and from a save. The yes-men list and the espionage
 * flag live here; construction, research and fog of war are kept elsewhere and set through their
 * own functions. Only switches that differ from their reset state are written, so a load gives the
 * right result only if ResetCheatSwitches ran before it. The espionage flag is not written at all.
 */
#include "source/game/cheatswitches.h"

#include <algorithm>
#include <vector>

#include "morvanelib/core/array.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/country/countrytag.h"
#include "source/economy/construction.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"

namespace
{

// Country indices in ascending order, so that a save lists them alike on
// every machine.
std::vector<int>& YesMen()
{
    // The binary searches below rely on the ascending order too, so a new index has to go in at
    // its sorted place, as ToggleYesMen does.
    static std::vector<int> indices;
    return indices;
}

void ReadYesMen(CTokenReader& reader)
{
    CArray<int> indices;
    reader.ReadIntVectorAppend(indices);
    YesMen().clear();
    for (int at = 0; at < indices.GetSize(); ++at) {
        const int index = indices.GetAt(at);
        const CCountryTag tag = CCountryTag::GetTagOfIndex(index);
        // The test for an index already listed is needed because ToggleYesMen removes what it
        // finds: 5 9 5 gives 5 and 9, where without the test the second 5 would take the first out
        // again.
        if (index > 0 && GetCurrentGameState().GetCountryByIndex(index) != nullptr && !IsYesMenCountry(tag))
            ToggleYesMen(tag);
    }
}

bool g_superiorEspionage = false;

} // namespace

void ResetCheatSwitches()
{
    g_superiorEspionage = false;
    SetInstantConstruction(false);
    SetInstantResearch(false);
    YesMen().clear();
    GetCurrentGameState().SetFogOfWar(true);
}

void WriteCheatSwitches(CTokenWriter& writer)
{
    if (IsInstantConstructionOn())
        writer.WriteBool(kKeywordInstantConstruction, true);
    if (IsInstantResearchOn())
        writer.WriteBool(kKeywordInstantResearch, true);
    if (!YesMen().empty()) {
        CArray<int> indices;
        for (int index : YesMen())
            indices.Add(index);
        writer.WriteIntVector(kKeywordYesMen, indices);
    }
    // Fog of war is on after a reset, so it is the one switch written when it is off.
    if (!GetCurrentGameState().IsFogOfWar())
        writer.WriteBool(kKeywordFogOfWar, false);
}

bool ReadCheatSwitch(CTokenReader& reader, int key)
{
    // False tells the caller that the key is not a cheat switch and its value is still unread.
    if (key != kKeywordInstantConstruction && key != kKeywordInstantResearch && key != kKeywordYesMen &&
        key != kKeywordFogOfWar)
        return false;
    // While a save is only being checked, the value is skipped but the key still counts as
    // handled, so the running game's switches do not change.
    if (IsCheckingSaveGame()) {
        reader.SkipValue();
        return true;
    }
    if (key == kKeywordYesMen) {
        if (reader.GetValue().type == kTokenOpenBrace)
            ReadYesMen(reader);
        else
            reader.SkipValue();
        return true;
    }
    bool on = false;
    reader.ReadBool(on);
    if (key == kKeywordInstantConstruction)
        SetInstantConstruction(on);
    else if (key == kKeywordInstantResearch)
        SetInstantResearch(on);
    else
        GetCurrentGameState().SetFogOfWar(on);
    return true;
}

bool IsYesMenCountry(const CCountryTag& tag)
{
    return std::binary_search(YesMen().begin(), YesMen().end(), tag.GetIndex());
}

bool ToggleYesMen(const CCountryTag& tag)
{
    std::vector<int>& indices = YesMen();
    // The search gives either the entry itself or the place where it belongs. With 3 and 8 listed,
    // toggling 5 inserts it before the 8 and returns true; toggling it again erases it and returns
    // false.
    const auto at = std::lower_bound(indices.begin(), indices.end(), tag.GetIndex());
    if (at != indices.end() && *at == tag.GetIndex()) {
        indices.erase(at);
        return false;
    }
    indices.insert(at, tag.GetIndex());
    return true;
}

bool ToggleSuperiorEspionage()
{
    g_superiorEspionage = !g_superiorEspionage;
    return g_superiorEspionage;
}

bool IsSuperiorEspionageOn()
{
    CCurrentGameState& state = GetCurrentGameState();
    // In multiplayer without cheats allowed the flag keeps its value but reads as off.
    return g_superiorEspionage && (!state.IsMultiplayer() || state.GetGamePlaySettings().AreCheatsAllowed());
}
