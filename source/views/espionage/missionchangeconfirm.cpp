/*
 * Holds a prepared mission change until the player decides, then either posts it to the session or
 * drops it. Both ways end in MarkFinished, leaving the removal to the idler.
 */
#include "source/views/espionage/missionchangeconfirm.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/net/session.h"
#include "source/app/kovidler.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/country/spycommands.h"

CMissionChangeConfirm::CMissionChangeConfirm(CKovIdler& owner, const CCountryTag& target,
                                             std::unique_ptr<CChangeSpyMission> command)
    : CKovDialog(owner, "DefaultConfirm"), m_command(std::move(command)),
      m_handle(std::make_shared<CMissionChangeConfirm*>(this))
{
    SetTitle(GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "CHANGESPYMISSIONTITLE"));
    const CCountry* country = target.GetCountry();
    SetDescription(GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "CHANGESPYMISSIONDESC", "COUNTRY",
                                    country != nullptr ? country->GetLocalisedName() : CString()));
}

// Defined here because the header only declares CChangeSpyMission, and the unique pointer needs
// the full type to delete it.
CMissionChangeConfirm::~CMissionChangeConfirm() = default;

// The delay is tested again: another change may have been made while the
// dialog stood open.
void CMissionChangeConfirm::OnAgree()
{
    // Release hands the command to the session; a command that is not posted is deleted by the
    // reset below.
    if (m_command != nullptr && m_command->IsValid() && GetOwner().GetSession() != nullptr)
        GetOwner().GetSession()->PostCommand(m_command.release());
    m_command.reset();
    MarkFinished();
}

void CMissionChangeConfirm::Withdraw()
{
    // With the command gone, a later OnAgree posts nothing.
    m_command.reset();
    MarkFinished();
}
