#include "source/diplomacy/diplomaticaction.h"

#include "morvanelib/platform/processholder.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/game/gamestate.h"
#include "source/game/standincommand.h"

namespace {

CProcessHolder<CNullDiplomaticAction> g_nullAction;

} // namespace

CDiplomaticAction::CDiplomaticAction(const CCountryTag& actor, const CCountryTag& recipient)
    : m_actor(actor), m_recipient(recipient)
{
}

CDiplomaticAction::CDiplomaticAction(int type) : m_type(type)
{
}

// The command of diplomatic actions comes with them; until then its
// stand-in keeps the place, and no machine executes it.
std::unique_ptr<CCommand> CDiplomaticAction::CreateCommand()
{
    m_lastCommandDate = GetCurrentGameState().GetDate();
    return std::make_unique<CStandInCommand>(kKeywordDiplomaticactioncommand, false, false);
}

CNullDiplomaticAction::CNullDiplomaticAction() : CDiplomaticAction(kNullCountryTag, kNullCountryTag)
{
}

CNullDiplomaticAction* GetNullDiplomaticAction()
{
    return &g_nullAction.Get();
}

void DestroyNullDiplomaticAction()
{
    g_nullAction.Release();
}
