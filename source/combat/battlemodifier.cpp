/*
 * Turns the number of a battle modifier kind into its localisation key, and that key into the name
 * and description shown to the player. Both texts go through GetName, so a kind out of range is
 * looked up as "none" or "none_desc".
 */
#include "source/combat/battlemodifier.h"

#include <array>

#include "morvanelib/core/sourcelocation.h"
#include "source/combat/battlemodifierkinds.h"
#include "source/common/localisedtext.h"

namespace
{

// Indexed by EBattleModifierKind, so the order must match the enum: kind 5, stacking, gives
// "BM_DIVISION_PENALTY". A missing entry would still compile and leave a null pointer at the end.
constexpr std::array<const char*, kBattleModifierKindCount> kKeys = {
    "BM_DISSENT",          "BM_LEADER_BONUS",        "BM_DIFFICULTY",    "BM_ENCIRCLEMENT_PENALTY",
    "BM_ENVELOPMENT_PENALTY", "BM_DIVISION_PENALTY", "BM_EXPERIENCE",    "BM_MISSION_EFFICIENCY",
    "BM_TERRITORIAL_PRIDE", "BM_RADIO",              "BM_DUGIN_MODIFIER", "BM_AMPH_PENALTY",
    "BM_FORT_MODIFIER",    "BM_PARATROOP_PENALTY",   "BM_RIVER_PENALTY", "BM_SHORE_BOMBARD",
    "BM_LACK_OF_SUPPLIES", "BM_MULTIPLE",            "BM_COMBINED_ARMS", "BM_BASE_PROXIMITY",
    "BM_RADAR_STATION",    "BM_INTERCEPT",           "BM_AIRCOMBAT",     "BM_TERRAIN",
    "BM_WEATHER",          "BM_NIGHT_MODIFIER",      "BM_SURPRISE_PENALTY"};

} // namespace

CString SBattleModifier::GetName() const
{
    if (kind < 0 || kind >= kBattleModifierKindCount)
        return CString("none");
    return CString(kKeys[kind]);
}

CString SBattleModifier::GetLocalisedName() const
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), GetName());
}

CString SBattleModifier::GetDescription() const
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), GetName() + "_desc");
}
