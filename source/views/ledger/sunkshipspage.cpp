// The ledger's register of sunk ships of every country, each with the
// sub-unit that sank it (page 5).
#include <vector>

#include "morvanelib/gui/ledgertable.h"
#include "source/country/countrytag.h"
#include "source/game/gamestate.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/views/ledger/statisticsledger.h"

namespace
{

// Left, top, right and bottom edges, in the order of the six headings; 10 pixels stay free between
// the second column, ending at 225, and the third, starting at 235.
const std::vector<CLedgerRect> kSunkShipColumns = {
    {0, 0, 150, 30}, {150, 0, 225, 30}, {235, 0, 300, 30}, {300, 0, 400, 30}, {400, 0, 500, 30}, {500, 0, 600, 30},
};

void SetCountry(CLedgerCell& cell, const CCountryTag& tag)
{
    cell.SetTextAndValue(tag.GetName(), tag.GetIndex());
}

} // namespace

void CStatisticsLedger::BuildSunkShipsPage()
{
    std::vector<CLedgerCell> cells = MakeLedgerHeaders({"LEDGER_OWNER", "LEDGER_SHIP", "LEDGER_TYPE",
                                                        "LEDGER_SINKER_NAME", "LEDGER_SINKER_TYPE",
                                                        "LEDGER_SINKER_COUNTRY"});
    OpenPage("LEDGER_SUNK_SHIP", CString("Overview_Statistics"), cells);
    for (const auto* node = GetCurrentGameState().GetSunkShips().GetHead(); node; node = node->next) {
        const CSubUnit& ship = *node->value;
        const CSubUnit* sinker = dynamic_cast<const CSubUnit*>(ship.GetSunkBy());
        // The cast gives null both when no sinker is recorded and when the sinker is not a
        // sub-unit; such a ship gets no row.
        if (sinker == nullptr)
            continue;
        // The six cells are reused from ship to ship, so every one must be set here or it would
        // keep the text of the ship before.
        SetCountry(cells[0], ship.GetOwnerTag());
        cells[1].SetText(ship.GetName());
        cells[2].SetText(ship.GetDefinition().GetShortName());
        cells[3].SetText(sinker->GetName());
        cells[4].SetText(sinker->GetDefinition().GetShortName());
        SetCountry(cells[5], sinker->GetOwnerTag());
        AddLedgerRow(*m_table, GetLedgerIdKey(ship.GetID()), cells);
    }
    // The sort belongs after the last row is added; the owner's column is the default key.
    CloseFrame(m_table->GetColumnKey(0), kSunkShipColumns);
}
