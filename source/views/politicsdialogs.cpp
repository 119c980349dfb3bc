/*
 * Builds the confirmation dialogs for changing a law, releasing a puppet and liberating a country.
 * The constructors fill in shields, title and description, then shift the window by a fixed offset
 * and lock it. On agreement a dialog posts its command to its owner's session, informs the
 * politics view and marks itself finished, after which a further agreement does nothing.
 * IsStillValid asks the game's objects again, since the situation can change while the dialog is
 * open.
 */
#include "source/views/politicsdialogs.h"

#include <memory>

#include "morvanelib/core/sourcelocation.h"
#include "source/app/kovdialoggui.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/country/countrycommands.h"
#include "source/country/vassalcommands.h"
#include "source/economy/law.h"
#include "source/game/gamestate.h"
#include "source/views/politicsview.h"
#include "source/views/standardpostconfirm.h"

namespace
{

// Where the dialogs stand from where the layout puts them.
const CPoint<int> kDialogOffset{150, 150};

// The offset is added to the present position, so call this once per dialog: one created at (10,
// 20) ends at (160, 170), and a second call would move it on to (310, 320).
void FixInPlace(CKovDialog& dialog)
{
    if (dialog.GetWindow() != nullptr)
        dialog.GetWindow()->SetMoveable(false);
    const CPoint<int> created = dialog.GetPosition();
    dialog.SetPosition({created.x + kDialogOffset.x, created.y + kDialogOffset.y});
}

const CCountryTag& Player()
{
    return GetCurrentGameState().GetPlayerCountry();
}

// The number is the size of the list CollectHeldCores gives for the pair; a tag without a country
// counts as 0.
int CountPuppetProvinces(const CCountryTag& candidate, const CCountryTag& player)
{
    const CCountry* country = candidate.GetCountry();
    return country != nullptr ? static_cast<int>(CollectHeldCores(*country, player).size()) : 0;
}

int CountFreedProvinces(const CCountryTag& candidate, const CCountryTag& player)
{
    const CCountry* country = candidate.GetCountry();
    const CCountry* liberator = player.GetCountry();
    // CountLiberatedProvinces takes references, so both records must exist; if either is missing
    // the count is 0.
    return country != nullptr && liberator != nullptr ? CountLiberatedProvinces(*country, *liberator) : 0;
}

} // namespace

CLawChangeConfirmDialog::CLawChangeConfirmDialog(CKovIdler& idler, CPoliticsView& view, const CLaw& law)
    : CKovDialog(idler, "DefaultDialog"), m_view(view), m_law(&law)
{
    SetLeftShield(Player());
    SetRightShield(Player());
    SetTitle(GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "CONFIRM_CHANGE_LAW_TITLE"));
    SetDescription(
        GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "CONFIRM_CHANGE_LAW_DESC", "LAW", law.GetName()));
    FixInPlace(*this);
}

CLawChangeConfirmDialog::~CLawChangeConfirmDialog() = default;

void CLawChangeConfirmDialog::OnAgree()
{
    if (IsFinished())
        return;
    // The player's tag is read at the moment of agreeing, whereas the release dialogs keep the tag
    // they were built with.
    PostToIdlerSession(GetOwner(), std::make_unique<CChangeLawCommand>(Player(), *m_law, *m_law->GetGroup()));
    m_view.CloseLawSelection();
    MarkFinished();
}

bool CLawChangeConfirmDialog::IsStillValid() const
{
    return m_law->ValidFor(Player());
}

CReleaseDialog::CReleaseDialog(CKovIdler& idler, CPoliticsView& view, const CCountryTag& candidate,
                               const CCountryTag& player, int provinceCount)
    : CKovDialog(idler, "DefaultDialog"), m_view(view), m_candidate(candidate), m_player(player)
{
    SetLeftShield(candidate);
    SetRightShield(candidate);
    SetTitle(candidate.GetName());
    SetDescription(GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "VASSALPROVNUM", "NUMBER",
                                    CString::FromInt(provinceCount)));
    FixInPlace(*this);
}

CReleaseDialog::~CReleaseDialog() = default;

CPuppetCreationDialogDialogue::CPuppetCreationDialogDialogue(CKovIdler& idler, CPoliticsView& view,
                                                             const CCountryTag& candidate, const CCountryTag& player)
    : CReleaseDialog(idler, view, candidate, player, CountPuppetProvinces(candidate, player))
{
}

void CPuppetCreationDialogDialogue::OnAgree()
{
    if (IsFinished())
        return;
    // Set before the command is posted, so the view's button is already disabled by the time the
    // command can take effect.
    m_view.SetPendingPuppet(m_candidate);
    PostToIdlerSession(GetOwner(), std::make_unique<CCreateVassalCommand>(m_candidate, m_player));
    MarkFinished();
}

bool CPuppetCreationDialogDialogue::IsStillValid() const
{
    const CCountry* player = m_player.GetCountry();
    // The list of possible puppets is asked for afresh, so the dialog lapses once the candidate
    // drops out of it.
    return player != nullptr && player->GetPossiblePuppets().Contains(m_candidate);
}

CLiberateCreationDialogDialogue::CLiberateCreationDialogDialogue(CKovIdler& idler, CPoliticsView& view,
                                                                 const CCountryTag& candidate,
                                                                 const CCountryTag& player)
    : CReleaseDialog(idler, view, candidate, player, CountFreedProvinces(candidate, player))
{
}

void CLiberateCreationDialogDialogue::OnAgree()
{
    if (IsFinished())
        return;
    m_view.SetPendingLiberation(m_candidate);
    PostToIdlerSession(GetOwner(), std::make_unique<CLiberateCountryCommand>(m_candidate, m_player));
    MarkFinished();
}

bool CLiberateCreationDialogDialogue::IsStillValid() const
{
    const CCountry* player = m_player.GetCountry();
    const CCountry* candidate = m_candidate.GetCountry();
    return player != nullptr && candidate != nullptr && IsLiberationCandidate(*player, *candidate);
}
