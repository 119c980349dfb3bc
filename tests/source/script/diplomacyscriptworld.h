/*
 * Extends the logged script world with the diplomacy texts and with short helpers for two kinds of
 * work: making relations between countries, and building the lines a description is expected to
 * show. The helpers act on the one current game state, so relations made by one call are seen by
 * all later ones.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/text/textdatabase.h"
#include "source/common/colourmark.h"
#include "source/config/settings.h"
#include "source/diplomacy/diplomacy.h"
#include "source/diplomacy/relationkinds.h"
#include "tests/source/script/scriptworld.h"

// The script test world with the texts of the diplomacy conditions and
// effects, and relations made as the game makes them.
class CDiplomacyScriptTest : public CLoggedScriptTest
{
protected:
    void SetUp() override
    {
        CLoggedScriptTest::SetUp();
        UseScriptTexts("diplomacyscript.csv");
    }

    template <class TRelation>
    static void Link(int first, int second)
    {
        // Init names the two sides before the relation is registered and listed. Their order
        // matters for one-sided kinds: in a vassal relation the first is the overlord. The helper
        // does not delete the object, as the game's list keeps the pointer.
        auto* relation = new TRelation();
        relation->Init(Tag(first), Tag(second), CKovDate());
        relation->Register();
        GetCurrentGameState().GetDiplomacy().AddRelation(relation);
    }

    // A status has a direction, so swapping the arguments can give other values. The pointer is
    // used unchecked, so the two countries must have a relation entry.
    static CDiplomacyStatus& Status(int from, int to) { return *Country(from).GetRelation(Tag(to)); }

    // With no variables this gives the text as it stands in the database.
    static std::string Render(const char* key, const std::vector<std::pair<const char*, std::string>>& variables)
    {
        CInternationalizedText text = GetText(CSourceLocation(__FILE__, __LINE__), key);
        for (const auto& [name, value] : variables)
            text.AddString(name, value.c_str());
        return text.GetString(GetSettings()->GetGuiBlock()).GetCharPtr();
    }

    static std::string Highlighted(const std::string& text) { return kColourNeutral + text + kColourEnd; }
    static std::string Name(int country) { return Tag(country).GetName().GetCharPtr(); }
    static std::string Named(int country) { return Highlighted(Name(country)); }
};
