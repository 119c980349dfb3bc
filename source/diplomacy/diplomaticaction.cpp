#include "source/diplomacy/diplomaticaction.h"

#include "morvanelib/platform/processholder.h"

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
