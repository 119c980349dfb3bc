#include "source/game/gamestart.h"

#include <gtest/gtest.h>

#include <vector>

#include "source/game/gamestate.h"
#include "source/history/history.h"
#include "source/map/province.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/map/provinceworld.h"

namespace
{

using GameStartTest = CProvinceWorldTest;

// Rebels holding a province at the start have held it since the start: the
// first entry giving them control takes the date, another country's entry
// and a later one of theirs keep theirs; a province of a country's keeps
// its history as written.
TEST_F(GameStartTest, AProvinceTheRebelsHoldIsTheirsFromTheStart)
{
    const char* const history = "history = { 1930.1.1 = { controller = \"FRA\" } 1931.1.1 = { controller = \"REB\" } "
                                "1940.1.1 = { controller = \"REB\" } } }";
    ReadFromText(Province(1), history);
    ReadFromText(Province(2), history);
    SetHolders(1, kFra, kReb);
    SetHolders(2, kFra, kFra);
    GetCurrentGameState().SetDate(CKovDate(1936, 1, 1));

    DateRebelControlFromTheStart(GetCurrentGameState());

    const auto dates = [this](int id) {
        std::vector<CKovDate> result;
        for (const auto* node = Province(id).GetHistory().GetEntries().GetHead(); node; node = node->next)
            result.push_back(node->value->GetDate());
        return result;
    };
    EXPECT_EQ(dates(1), (std::vector<CKovDate>{{1930, 1, 1}, {1936, 1, 1}, {1940, 1, 1}}));
    EXPECT_EQ(dates(2), (std::vector<CKovDate>{{1930, 1, 1}, {1931, 1, 1}, {1940, 1, 1}}));
}

} // namespace
