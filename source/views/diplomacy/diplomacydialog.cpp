/*
 * Runs the answer popup of a proposal from its texts to the command that carries the reply. The
 * type of the copied action is the state that matters: while it is PROPOSE the kind's tests are
 * run, and Answer changes it once, posts the command and marks the dialog finished. Present fills
 * the window and then grows it to the height of its texts. The remaining methods are tests and
 * texts for the derived kinds to combine in PassesTests and in their descriptions.
 */
#include "source/views/diplomacy/diplomacydialog.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/textbox.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/net/command.h"
#include "morvanelib/net/session.h"
#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/text/textdatabase.h"
#include "source/app/kovdialoggui.h"
#include "source/app/kovidler.h"
#include "source/common/localisedtext.h"
#include "source/config/settings.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/relation.h"
#include "source/economy/faction.h"
#include "source/game/gamestate.h"

namespace
{

constexpr int kTallestUnchangedText = 400;
constexpr int kTextMargin = 170;

// A box that the window lacks counts as height 0.
int TextHeight(const CKovDialogGui& window, const char* box)
{
    const CTextBox* text = window.GetTextBox(box);
    return text != nullptr ? text->GetSize().y : 0;
}

void MoveDown(TButton* button, int distance)
{
    if (button == nullptr)
        return;
    const CPoint<int> at = button->GetPosition();
    button->SetPosition(static_cast<short>(at.x), static_cast<short>(at.y + distance));
}

} // namespace

// The growth jumps at the limit: texts of 300 and 100 pixels give 400 and no growth, while 300 and
// 150 give 450 and a growth of 280.
int GetDialogGrowth(int textHeight)
{
    return textHeight > kTallestUnchangedText ? textHeight - kTextMargin : 0;
}

CDiplomacyDialog::CDiplomacyDialog(CKovIdler& owner, const CDiplomaticAction& proposal)
    : CKovDialog(owner, "DefaultDialog"), m_action(proposal.Clone())
{
    if (TButton* agree = GetAgreeButton())
        agree->ClearShortcut();
}

CDiplomacyDialog::~CDiplomacyDialog() = default;

bool CDiplomacyDialog::Update()
{
    // OnDecline changes the type through Answer, so IsStillValid below returns false in the same
    // update and the tests are not run for this offer again.
    if (m_action->GetType() == CDiplomaticAction::PROPOSE && !PassesTests())
        OnDecline();
    return IsStillValid() && !IsFinished();
}

bool CDiplomacyDialog::IsStillValid() const
{
    return m_action->GetType() == CDiplomaticAction::PROPOSE && PassesTests();
}

void CDiplomacyDialog::Answer(CDiplomaticAction::EType answer)
{
    // Keeps a second click, or a click after a lapsed offer has declined itself, from posting
    // another command.
    if (IsFinished())
        return;
    // The type must be set before CreateCommand, which builds the command from the action as it
    // stands. Without a session the command is destroyed here and the dialog still finishes.
    m_action->SetType(answer);
    std::unique_ptr<CCommand> command = m_action->CreateCommand();
    if (CSession* session = GetOwner().GetSession())
        session->PostCommand(command.release());
    MarkFinished();
}

void CDiplomacyDialog::PlayOfferSound()
{
    GetOwner().PlaySound("diplomaticoffer");
}

void CDiplomacyDialog::Present(const char* errorLine, const std::function<std::optional<CString>()>& describe)
{
    const CSourceLocation here(__FILE__, __LINE__);
    if (m_action->GetType() != CDiplomaticAction::PROPOSE) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << errorLine << "\n";
    } else if (GetWindow() != nullptr) {
        SetLeftShield(m_action->GetActor());
        SetRightShield(m_action->GetRecipient());
        // The callback runs for an open proposal with a window and no other; when it returns no
        // value, the description is left as it was.
        if (const std::optional<CString> description = describe())
            SetDescription(*description);
        SetTitle(m_action->GetTitle());
        SetAgreeText(GetLocalisedText(here, "ACCEPT"));
        SetDeclineText(GetLocalisedText(here, "DECLINE"));
    }
    // Comes last because it measures the text boxes, whose height depends on the texts set above.
    GrowToTexts();
}

void CDiplomacyDialog::GrowToTexts()
{
    CKovDialogGui* window = GetWindow();
    if (window == nullptr)
        return;
    // The growth is added to the present size and button positions, so each further call with tall
    // texts adds it again.
    const int growth = GetDialogGrowth(TextHeight(*window, "Description") + TextHeight(*window, "Title"));
    if (growth == 0)
        return;
    const CPoint<int> size = window->GetWindowSize();
    window->SetWindowSize(size.x, static_cast<std::int16_t>(size.y + growth));
    MoveDown(window->GetButton("AgreeButton"), growth);
    MoveDown(window->GetButton("DeclineButton"), growth);
}

bool CDiplomacyDialog::IsWithinHours(int hours) const
{
    CKovDate last = m_action->GetDate();
    last.AddHours(hours);
    // The limit itself still counts: with 48 hours, an offer stands at exactly 48 hours after its
    // date and fails at any later date.
    return !(last < GetCurrentGameState().GetDate());
}

bool CDiplomacyDialog::IsWithinTwoMonths() const
{
    CKovDate last = m_action->GetDate();
    last.AddMonths(2);
    return !(last < GetCurrentGameState().GetDate());
}

bool CDiplomacyDialog::HasNoAllianceNorWar() const
{
    const CDiplomacyStatus* status = FindStatus(m_action->GetActor(), m_action->GetRecipient());
    // Two countries without a status record between them have neither an alliance nor a war, so
    // the test passes.
    return status == nullptr || (!status->HasAlliance() && status->GetWar() == nullptr);
}

CInternationalizedText CDiplomacyDialog::CountryNameText(const CCountryTag& country)
{
    return GetText(CSourceLocation(__FILE__, __LINE__), country.GetName());
}

CString CDiplomacyDialog::FactionNameOf(const CCountryTag& country)
{
    const CCountry* record = country.GetCountry();
    // A country without a record or without a faction reads the null faction's name, so callers
    // need no case of their own.
    const CFaction* faction = record != nullptr && record->GetFaction() != nullptr ? record->GetFaction()
                                                                                   : GetNullFaction();
    return faction->GetName();
}

CString CDiplomacyDialog::DescribeActor(const char* key, const char* variable) const
{
    CInternationalizedText text = GetText(CSourceLocation(__FILE__, __LINE__), key);
    text.AddText(variable, CountryNameText(m_action->GetActor()));
    return text.GetString(GetSettings()->GetGuiBlock());
}
