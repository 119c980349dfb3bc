/*
 * Lets a buyer choose a unit type the seller can build, set the numbers of serial and parallel
 * runs and offer money by slider. The constructor fills the list once; row ticks, run buttons and
 * slider moves then end in Refresh, which updates the texts and writes runs and money into the
 * action copy. Update runs each row's own update, watches the offer and the acceptance score for
 * changes, and sets the agree button by the buyer's manpower.
 */
#include "source/views/diplomacy/licencetechnologydialog.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/scrollbar.h"
#include "source/app/kovdialoggui.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/diplomacy/diploscore.h"
#include "source/diplomacy/licencetechnologyaction.h"
#include "source/economy/goodspool.h"
#include "source/economy/technologystatus.h"
#include "source/units/subunitdatabase.h"
#include "source/units/subunitdefinition.h"
#include "source/views/diplomacy/standarddiplomacydialogue.h"
#include "source/views/diplomacy/techmember.h"
#include "source/views/widgetstate.h"

namespace
{

const char* const kLayoutType = "LicenceDialog";

template <typename TVisit>
void ForEachMember(const CGuiListbox* list, TVisit visit)
{
    if (list == nullptr)
        return;
    // The next node is read after the visit, so the visitor must leave the row in the list.
    for (const auto* node = list->GetRows().GetHead(); node; node = node->next) {
        if (auto* member = dynamic_cast<CTechMember*>(node->value))
            visit(*member);
    }
}

} // namespace

std::int64_t GetManpowerLeftRaw(CFixedPoint manpower, CFixedPoint unitCost, int serial, int parallel)
{
    // Works on raw values in 64 bits, since cost times runs can exceed the fixed-point range. Raw
    // manpower 10000 and raw cost 3000 with 2 serial and 2 parallel runs leave -2000, and a
    // negative result means too little manpower.
    return static_cast<std::int64_t>(manpower.GetRaw()) -
           static_cast<std::int64_t>(unitCost.GetRaw()) * serial * parallel;
}

CFixedPoint GetLicenceMoneyOffer(int position, CFixedPoint stock)
{
    // A stock below zero offers nothing; otherwise the slider would produce a negative payment.
    if (stock < CFixedPoint())
        return CFixedPoint();
    // The position counts thousandths of the stock: 250 with a raw stock of 50000 gives raw 12500.
    // The product is formed in 64 bits before the division, so small stocks do not round to zero
    // early.
    return CFixedPoint::FromRawSaturated(static_cast<std::int64_t>(position) * stock.GetRaw() / 1000);
}

CLicenceTechnologyDialog::CLicenceTechnologyDialog(CKovIdler& idler, const CDiplomaticAction& action,
                                                   CDiplomacyView& view)
    : CProposalDialog(idler, CString(kLayoutType), action, view),
      m_serialPlusGlue(this, &CLicenceTechnologyDialog::OnSerialPlus),
      m_serialMinusGlue(this, &CLicenceTechnologyDialog::OnSerialMinus),
      m_parallelPlusGlue(this, &CLicenceTechnologyDialog::OnParallelPlus),
      m_parallelMinusGlue(this, &CLicenceTechnologyDialog::OnParallelMinus)
{
    // m_selected and the action's subunit have to agree. The action passed in may already name a
    // type, while no row is ticked yet.
    GetLicenceCopy().SetSubunit(nullptr);
    BindRunButtons(true);
    // Refresh writes m_money into the action, so the slider must be read before it runs.
    m_money = GetMoneyOffer();
    BuildTechList();
    Refresh();
}

CLicenceTechnologyDialog::~CLicenceTechnologyDialog()
{
    // Detaches the four glues while they still exist, as they are members of this dialog.
    BindRunButtons(false);
}

void CLicenceTechnologyDialog::BindRunButtons(bool bind)
{
    BindDialogButtons(*this,
                      {{"serial_plus", &m_serialPlusGlue},
                       {"serial_minus", &m_serialMinusGlue},
                       {"paralell_plus", &m_parallelPlusGlue},
                       {"paralell_minus", &m_parallelMinusGlue}},
                      bind);
}

CLicenceTechnologyAction& CLicenceTechnologyDialog::GetLicenceCopy() const
{
    // Unchecked cast: the dialog must be created with a CLicenceTechnologyAction.
    return static_cast<CLicenceTechnologyAction&>(GetActionCopy());
}

const CLicenceTechnologyAction& CLicenceTechnologyDialog::GetLicence() const
{
    return GetLicenceCopy();
}

CGuiListbox* CLicenceTechnologyDialog::GetTechList() const
{
    return GetWindow() != nullptr ? GetWindow()->GetListbox("tech_list") : nullptr;
}

CFixedPoint CLicenceTechnologyDialog::GetMoneyOffer() const
{
    const CScrollbar* slider = GetWindow() != nullptr ? GetWindow()->GetScrollbar("money_slider") : nullptr;
    CCountry* buyer = GetAction().GetActor().GetCountry();
    if (slider == nullptr || buyer == nullptr)
        return CFixedPoint();
    // The offer is a share of the buyer's current money, so it changes with the stock even when
    // the slider stays put. Update therefore asks for it again each time.
    return GetLicenceMoneyOffer(GetSliderThousandths(slider->GetValue()), buyer->GetPool()->Get(kGoodsMoney));
}

void CLicenceTechnologyDialog::BuildTechList()
{
    CGuiListbox* list = GetTechList();
    const CCountry* seller = GetAction().GetRecipient().GetCountry();
    const CCountry* buyer = GetAction().GetActor().GetCountry();
    if (list == nullptr || seller == nullptr || buyer == nullptr)
        return;
    const CSubUnitDataBase& types = GetSubUnitDataBase();
    // Counting starts at 1, so the database's entry 0 is not offered.
    for (int index = 1; index < types.GetCount(); ++index) {
        const CSubUnitDefinition& type = *types.GetByIndex(index);
        // A type is listed if the seller has it available, the buyer does not, and it is not a
        // capital ship.
        if (seller->GetTechnologyStatus().IsUnitAvailable(type) && !buyer->GetTechnologyStatus().IsUnitAvailable(type) &&
            !type.IsCapitalShip())
            list->AddItem(new CTechMember(GetAction().GetRecipient(), GetAction().GetActor(), GetOwner(), *this, type),
                          false);
    }
    list->Layout();
}

void CLicenceTechnologyDialog::SelectMember(CTechMember& row)
{
    ForEachMember(GetTechList(), [&row](CTechMember& other) {
        if (&other != &row)
            other.Deselect();
    });
    // Only the address of the type is kept, so the definition must outlive the choice.
    m_selected = &row.GetType();
    GetLicenceCopy().SetSubunit(m_selected);
    Refresh();
}

// A type left chosen after its tick went would be posted unseen.
void CLicenceTechnologyDialog::UnselectMember(const CTechMember& row)
{
    // A row that is not the current choice may report its untick without disturbing the choice.
    if (m_selected != &row.GetType())
        return;
    m_selected = nullptr;
    GetLicenceCopy().SetSubunit(nullptr);
    Refresh();
}

void CLicenceTechnologyDialog::ChangeRuns(int& runs, int step)
{
    const int changed = runs + step;
    // A step that would leave the range 1 to kMaxRuns is dropped, not clamped: 1 with a step of -1
    // stays 1. The buttons are greyed at the same limits in Refresh.
    if (changed >= 1 && changed <= CLicenceTechnologyAction::kMaxRuns)
        runs = changed;
    Refresh();
}

CString CLicenceTechnologyDialog::Describe() const
{
    const CSourceLocation here(__FILE__, __LINE__);
    if (m_selected == nullptr)
        return GetLocalisedText(here, "BUYLICENCENONE");
    return GetLocalisedText(here, "BUYLICENCENEWDESC",
                            {{"RUNS", CString::FromInt(m_parallel)},
                             {"NUM", CString::FromInt(m_serial)},
                             {"TYPE", m_selected->GetName()},
                             {"PAY", CString::FromFixedPointDecimals(m_money, 1)}});
}

void CLicenceTechnologyDialog::Refresh()
{
    if (CKovDialogGui* window = GetWindow()) {
        SetWindowText(*window, "paralell_value", CString::FromInt(m_parallel));
        SetWindowText(*window, "serial_value", CString::FromInt(m_serial));
        SetWidgetEnabled(window->GetButton("paralell_minus"), m_parallel > 1);
        SetWidgetEnabled(window->GetButton("paralell_plus"), m_parallel < CLicenceTechnologyAction::kMaxRuns);
        SetWidgetEnabled(window->GetButton("serial_minus"), m_serial > 1);
        SetWidgetEnabled(window->GetButton("serial_plus"), m_serial < CLicenceTechnologyAction::kMaxRuns);
        SetWindowText(*window, "Description", Describe());
        SetWindowText(*window, "chance_string", GetAcceptanceChanceText(GetAction()));
    }
    // Lies outside the window check, so the action receives the terms even without a window.
    CLicenceTechnologyAction& licence = GetLicenceCopy();
    licence.SetParallel(m_parallel);
    licence.SetSerial(m_serial);
    licence.SetMoney(m_money);
    // Taken after the setters so that it belongs to the terms just written; Update compares later
    // scores with it.
    m_lastScore = GetLocalAcceptanceScore(licence);
}

void CLicenceTechnologyDialog::UpdateAgree()
{
    const CCountry* buyer = GetAction().GetActor().GetCountry();
    bool affordable = false;
    if (m_selected != nullptr && buyer != nullptr)
        affordable = GetManpowerLeftRaw(buyer->GetManpower(), buyer->GetBuildCostMP(*m_selected, false), m_serial,
                                        m_parallel) >= 0;
    SetWidgetEnabled(GetAgreeButton(), affordable);
}

bool CLicenceTechnologyDialog::Update()
{
    ForEachMember(GetTechList(), [](CTechMember& row) { row.Update(); });
    const CFixedPoint offer = GetMoneyOffer();
    // The score can change without any input here, so it is compared as well as the offer. Refresh
    // stores both, which stops the next update from refreshing again without cause.
    if (offer != m_money || GetLocalAcceptanceScore(GetAction()) != m_lastScore) {
        m_money = offer;
        Refresh();
    }
    // Runs even when nothing was refreshed, because the buyer's manpower may change while offer
    // and score do not.
    UpdateAgree();
    return CProposalDialog::Update();
}

void CLicenceTechnologyDialog::OnAgree()
{
    // A failed post leaves the dialog open with its terms as set.
    if (PostAction())
        MarkFinished();
}

CTextLine CLicenceTechnologyDialog::GetTooltip(const CGuiObject* widget) const
{
    CTextLine line;
    ForEachMember(GetTechList(), [&](const CTechMember& row) {
        // The walk cannot stop early, so the empty-text test makes the first owning row with a
        // tooltip win. A widget no row owns gives an empty line.
        if (line.text.IsEmpty() && row.Owns(widget))
            line = row.GetTooltip();
    });
    return line;
}
