/*
 * Turns a stance number into localised text by way of a table of key pairs. Both public functions
 * go through KeysOf, so they agree on how an unknown stance is treated.
 */
#include "source/ai/stancetext.h"

#include "morvanelib/core/sourcelocation.h"
#include "source/ai/unitplan.h"
#include "source/common/localisedtext.h"

namespace
{

struct CStanceKeys
{
    const char* name;
    const char* description;
};

// Indexed by stance, so the rows must keep the order of the CUnitPlan stance constants.
constexpr CStanceKeys kStanceKeys[] = {
    {"STANCE_PREPARE", "STANCE_PREPARE_DESC"},
    {"STANCE_DEFEND", "STANCE_DEFEND_DESC"},
    {"STANCE_ATTACK", "STANCE_ATTACK_DESC"},
    {"STANCE_BLITZ", "STANCE_BLITZ_DESC"},
};

const CStanceKeys& KeysOf(int stance)
{
    // Stance 3 picks the blitz row, while -1 or 7 falls back to row 1, defend, so the index stays
    // inside the table.
    const bool known = stance >= CUnitPlan::kStancePrepare && stance <= CUnitPlan::kStanceBlitz;
    return kStanceKeys[known ? stance : CUnitPlan::kStanceDefend];
}

} // namespace

CString GetStanceKey(int stance)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), KeysOf(stance).name);
}

CString GetStanceDescKey(int stance)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), KeysOf(stance).description);
}
