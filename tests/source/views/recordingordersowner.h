/*
 * Gives the order dialogs a screen to talk to: the overrides answer from public fields a test
 * fills beforehand, or record the request in a list or counter the test reads afterwards. Commands
 * are kept unexecuted, so their saved text can be compared. The free function searches the loaded
 * world for a legal destination by building a trial move order for one province after another.
 */
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "morvanelib/net/command.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/units/order.h"
#include "source/units/unit.h"
#include "source/views/ordersviewowner.h"
#include "tests/source/common/tokentext.h"

// An in-game screen that records what the order dialogs ask of it.
class COrdersTestOwner : public TOrdersViewOwner
{
public:
    CKovGui* GetViewGui() const override { return gui; }
    // Takes ownership of the raw pointer; the command then lives as long as this owner, and
    // PostedText can still read it.
    void PostViewCommand(CCommand* command) override { posted.emplace_back(command); }
    std::vector<CUnit*> GetSelectedOrderUnits() const override { return units; }
    void PushMapMode() override { mapModes.emplace_back("push"); }
    void PopMapMode() override { mapModes.emplace_back("pop"); }
    void ShowMapMode14() override { mapModes.emplace_back("14"); }
    void ShowAirOrderRange(const CUnit&, const CAirOrder&) override { ++rangeShows; }

    // The posted command's saved text.
    std::string PostedText(int index) const { return WriteToText(*posted.at(index)); }

    CKovGui* gui = nullptr;
    std::vector<CUnit*> units;
    std::vector<std::unique_ptr<CCommand>> posted;
    std::vector<std::string> mapModes;
    int rangeShows = 0;
};

// The first province the unit can be given a move to.
inline CProvince& FindMoveTarget(CUnit& unit)
{
    const CCurrentGameState& state = GetCurrentGameState();
    // The search runs from id 1 to GetNumProvinces() - 1, so province 0 is not a candidate.
    for (int id = 1; id < state.GetNumProvinces(); ++id) {
        CProvince* province = state.GetProvince(id);
        // The trial order is freed at the end of each pass. The location test below comes before
        // CanExecute, so the unit's own province is skipped whatever the order would answer.
        const std::unique_ptr<COrder> move(CreateOrderByType(&unit, kKeywordMoveOrder, province));
        if (province != unit.GetLocationProvince() && move->CanExecute())
            return *province;
    }
    // The result is a reference, so a failed search has to throw.
    throw std::runtime_error("no province to move to");
}
