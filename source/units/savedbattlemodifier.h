#pragma once

#include <optional>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/string.h"

class CTokenReader;
class CTokenWriter;

// A battle modifier of a unit's or a sub-unit's last combat hour. The hour's
// factors stand until the next hour (the AI weighs units by them between
// hours and after their battles), so a save keeps them.
struct CSavedBattleModifier
{
    int kind = -1;
    CFixedPoint attack;
    CFixedPoint defence;
};

// "modifier = { type = attack = defence = }".
void WriteBattleModifier(CTokenWriter& writer, const CSavedBattleModifier& modifier);
// None for a bad block or a kind that no battle applies, logged with the
// owner's name.
std::optional<CSavedBattleModifier> ReadBattleModifier(CTokenReader& reader, const CString& ownerName);
