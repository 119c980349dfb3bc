/*
 * Lets the player compose a list of brigade types and shows what a division of them would cost and
 * do. The working state is m_brigades with the two run counts: the handlers change it and call
 * Update, which sums the list through SumDivision, stores softness and manpower and writes the
 * number widgets. Refresh sets what depends on those stored results, such as the accept button, so
 * it is right only once an Update has followed the last change. Orders and template edits leave as
 * posted commands, while the country record is only read here.
 */
#include "source/views/divisiondesigner.h"

#include <algorithm>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/cid.h"
#include "source/app/kovgui.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/country/currentdefinition.h"
#include "source/country/templatecommands.h"
#include "source/economy/construction.h"
#include "source/economy/productioncommands.h"
#include "source/game/gamestate.h"
#include "source/units/divisiontemplate.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/views/brigadeentries.h"
#include "source/views/brigadepicker.h"
#include "source/views/brigadesort.h"
#include "source/views/buildcounts.h"
#include "source/views/combatviewwidgets.h"
#include "source/views/counterwidgets.h"
#include "source/views/diplomacy/countrylistsort.h"
#include "source/views/ingameviewowner.h"
#include "source/views/playercountry.h"
#include "source/views/subunitphoto.h"
#include "source/views/widgetstate.h"

namespace
{

constexpr std::int64_t kOne = 1000;
// The mean softness between these, bounds included, marks a mixed division.
constexpr std::int64_t kLeastMixedSoftness = 330;
constexpr std::int64_t kMostMixedSoftness = 670;

struct CTotalWidget
{
    const char* name;
    std::int64_t CDivisionTotals::*value;
    int decimals;
};

// ShowTotals prints these in one loop through the member pointers. Strength, softness, manpower,
// IC and build time have no row because they need their own formatting or the run counts.
const CTotalWidget kTotalWidgets[] = {
    {"org_value", &CDivisionTotals::organisation, 0},
    {"speed_value", &CDivisionTotals::minimumSpeed, 0},
    {"cw_value", &CDivisionTotals::combatWidth, 0},
    {"sa_value", &CDivisionTotals::softAttack, 0},
    {"ha_value", &CDivisionTotals::hardAttack, 0},
    {"aa_value", &CDivisionTotals::airAttack, 0},
    {"def_value", &CDivisionTotals::defensiveness, 0},
    {"ad_value", &CDivisionTotals::airDefence, 0},
    {"tou_value", &CDivisionTotals::toughness, 0},
    {"sup_value", &CDivisionTotals::suppression, 0},
    {"sc_value", &CDivisionTotals::supplyConsumption, 2},
    {"fc_value", &CDivisionTotals::fuelConsumption, 2},
};

struct CSummedStatistic
{
    ESubUnitStatistic statistic;
    std::int64_t CDivisionTotals::*sum;
};

// Added up per brigade in SumDivision. Speed has no row, since the division takes the lowest value
// and not a sum; organisation and softness are summed here and divided by the number of brigades
// afterwards.
const CSummedStatistic kSummed[] = {
    {kStatCombatWidth, &CDivisionTotals::combatWidth},
    {kStatHardAttack, &CDivisionTotals::hardAttack},
    {kStatMaxStrength, &CDivisionTotals::strength},
    {kStatDefaultOrganisation, &CDivisionTotals::organisation},
    {kStatAirDefence, &CDivisionTotals::airDefence},
    {kStatSoftAttack, &CDivisionTotals::softAttack},
    {kStatAirAttack, &CDivisionTotals::airAttack},
    {kStatSoftness, &CDivisionTotals::softness},
    {kStatDefensiveness, &CDivisionTotals::defensiveness},
    {kStatToughness, &CDivisionTotals::toughness},
    {kStatSupplyConsumption, &CDivisionTotals::supplyConsumption},
    {kStatSuppression, &CDivisionTotals::suppression},
    {kStatFuelConsumption, &CDivisionTotals::fuelConsumption},
};

struct CTooltipKeys
{
    const char* sortButton;
    const char* total;
    const char* title;
    const char* description;
};

const CTooltipKeys kTooltips[] = {
    {"sort_prio", nullptr, "BUILD_PRIO_IRO", "BUILD_PRIO_DRO"},
    {"sort_str", "total_str", "BUILD_STR_IRO", "BUILD_STR_DRO"},
    {"sort_sa", "total_sa", "BUILD_SA_IRO", "BUILD_SA_DRO"},
    {"sort_ha", "total_ha", "BUILD_HA_IRO", "BUILD_HA_DRO"},
    {"sort_ad", "total_ad", "BUILD_AD_IRO", "BUILD_AD_DRO"},
    {"sort_org", "total_org", "BUILD_ORG_IRO", "BUILD_ORG_DRO"},
    {"sort_cw", "total_cw", "BUILD_CW_IRO", "BUILD_CW_DRO"},
    {"sort_aa", "total_aa", "BUILD_AA_IRO", "BUILD_AA_DRO"},
    {"sort_def", "total_def", "BUILD_DEF_IRO", "BUILD_DEF_DRO"},
    {"sort_tou", "total_tou", "BUILD_TOU_IRO", "BUILD_TOU_DRO"},
    {"sort_speed", "total_speed", "BUILD_SPEED_DD_IRO", "BUILD_SPEED_DD_DRO"},
    {"sort_sup", "total_sup", "BUILD_SUP_IRO", "BUILD_SUP_DRO"},
    {"sort_sc", "total_sc", "BUILD_SC_IRO", "BUILD_SC_DRO"},
    {"sort_fc", "total_oc", "BUILD_FC_IRO", "BUILD_FC_DRO"},
    {"sort_ic", nullptr, "BUILD_IC_IRO", "BUILD_IC_DRO"},
    {"sort_mp", nullptr, "BUILD_MP_IRO", "BUILD_MP_DRO"},
    {"sort_time", nullptr, "BUILD_TIME_DD_IRO", "BUILD_TIME_DD_DRO"},
    {"sort_sof", "total_sof", "BUILD_SOF_IRO", "BUILD_SOF_DRO"},
    {"sort_off", nullptr, "BUILD_OFF_DD_IRO", "BUILD_OFF_DD_DRO"},
};

// count x value, both as the designer keeps them, in 64 bits.
std::int64_t Times(int count, std::int64_t value)
{
    // The count is widened before it is multiplied, so the product is formed in 64 bits. Scaling
    // up and down by kOne cancels: Times(3, 2500) is 3000 * 2500 / 1000 = 7500.
    return static_cast<std::int64_t>(count) * kOne * value / kOne;
}

CString FormatThousandths(std::int64_t value, int decimals)
{
    return CString::FromFixedPointDecimals(CFixedPoint::FromRawSaturated(value), decimals);
}

// Indexes start at 0 and layout names at 1, so index 0 is "divdesign_button1" and index 11 is
// "divdesign_button12". Binding, click handling and highlighting build the name here, which keeps
// them on the same button.
CString TemplateButtonName(int index)
{
    return CString("divdesign_button") + CString::FromInt(index + 1);
}

// The picture of the country's model of the type at its present levels.
void ShowTypePhoto(CIcon* icon, const CCountry& country, const CSubUnitDefinition& type)
{
    CBrigadeConstructionDefinition brigade(country.GetCountryTag());
    brigade.SetType(&type);
    brigade.SetModel(GetTypeLevels(country, type));
    // A regiment made only for the picture: it gets its builder and model before SetSubUnitPhoto
    // reads it, and the unique_ptr frees it on return.
    const std::unique_ptr<CSubUnit> regiment = CreateSubUnitFor(type);
    regiment->SetBuilderTag(country.GetCountryTag());
    brigade.ApplyTo(*regiment);
    SetSubUnitPhoto(icon, country.GetCountryTag(), *regiment);
}

} // namespace

// Walks the list once and totals each brigade by the country's current definition of its type, not
// by the bare type in the list. An empty list gives zero everywhere except minimumSpeed, which
// keeps its high start value.
CDivisionTotals SumDivision(const CCountry& country, const CList<const CSubUnitDefinition*>& brigades, bool reserves)
{
    CDivisionTotals totals;
    std::int64_t icDays = 0;
    for (const auto* node = brigades.GetHead(); node; node = node->next) {
        int levelSum = 0;
        // Must come before the build time and the IC cost, which are asked with the levelSum
        // handed to this call.
        const std::unique_ptr<CSubUnitDefinition> current = CreateCurrentDefinition(country, *node->value, levelSum);
        for (const CSummedStatistic& summed : kSummed)
            totals.*summed.sum += current->GetStatistic(summed.statistic).GetRaw();
        totals.minimumSpeed = std::min<std::int64_t>(totals.minimumSpeed, current->GetStatistic(kStatMaximumSpeed).GetRaw());
        totals.manpower += country.GetBuildCostMP(*current, reserves).GetRaw();
        const std::int64_t days = country.GetBuildTime(*current, levelSum);
        // Weights each brigade's IC by its own days. Brigades of 100 days at 2.000 IC and 50 days
        // at 4.000 IC add 200000 each; the longest time is 100000, so icPerDay becomes 400000 *
        // 1000 / 100000 = 4000, or 4.000 IC.
        icDays += days * kOne * country.GetBuildCostIC(*current, levelSum, reserves).GetRaw() / kOne;
        totals.longestTime = std::max(totals.longestTime, days * kOne);
    }
    const std::int64_t count = brigades.GetSize();
    // Keeps an empty list from dividing by zero. Organisations of 60.000 and 30.000 sum to 90000
    // and give 90000 * 1000 / 2000 = 45000, a mean of 45.000.
    if (count > 0) {
        totals.organisation = totals.organisation * kOne / (count * kOne);
        totals.softness = totals.softness * kOne / (count * kOne);
    }
    // A list of brigades built in no time spreads its IC over no days.
    totals.icPerDay = totals.longestTime > 0 ? icDays * kOne / totals.longestTime : 0;
    return totals;
}

// The template glue fills the slot whose handler gets the button, because one glue serves the
// whole set of template buttons. The reserves glue names the same handler twice, which works since
// Update reads the check box itself.
CDivisionDesigner::CDivisionDesigner(TInGameViewOwner& owner, const CString& windowType)
    : CChildWindow(owner, windowType), m_acceptGlue(this, &CDivisionDesigner::OnAccept),
      m_cancelGlue(this, &CDivisionDesigner::OnBuilderCancel), m_parallelMinusGlue(this, &CDivisionDesigner::OnParallelMinus),
      m_parallelPlusGlue(this, &CDivisionDesigner::OnParallelPlus),
      m_serialMinusGlue(this, &CDivisionDesigner::OnSerialMinus),
      m_serialPlusGlue(this, &CDivisionDesigner::OnSerialPlus), m_saveGlue(this, &CDivisionDesigner::OnSaveTemplate),
      m_templateGlue(this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &CDivisionDesigner::OnTemplateButton),
      m_reservesGlue(this, nullptr, &CDivisionDesigner::OnReservesToggled, &CDivisionDesigner::OnReservesToggled)
{
    BuildWindow();
    if (TWindow* box = GetWindow() ? GetWindow()->GetWindow("on_complete_box") : nullptr)
        m_completion = std::make_unique<CItemWindowRow<CStandardlistboxItem>>(box);
    m_picker = std::make_unique<CBrigadePicker>(owner, CString("brigade_picker"), *this);
    Refresh();
}

CDivisionDesigner::~CDivisionDesigner()
{
    m_brigades.RemoveAll();
}

void CDivisionDesigner::BindWidgets(CFixedWindow& window)
{
    BindBuildButtons(&window, {&m_acceptGlue, &m_cancelGlue, &m_parallelMinusGlue, &m_parallelPlusGlue,
                               &m_serialMinusGlue, &m_serialPlusGlue});
    BindButton(&window, "save_template", m_saveGlue);
    if (CCheckBox* reserves = window.GetCheckBox("as_reserves"))
        reserves->AddObserver(&m_reservesGlue);
    BindTemplateButtons(window);
}

// A button takes its template's name as caption and keeps its layout name,
// by which the handler finds its index: a window files its children by
// the names they were made with.
void CDivisionDesigner::BindTemplateButtons(CFixedWindow& window)
{
    const CCountry* country = GetPlayerCountryRecord();
    if (country == nullptr)
        return;
    // Templates past the twelfth get no button. Buttons past the last template get neither caption
    // nor observer here, so a click on them does not reach OnTemplateButton through this glue.
    const int count = std::min(country->GetSavedTemplates().GetSize(), kTemplateButtons);
    for (int index = 0; index < count; ++index) {
        TButton* button = window.GetButton(TemplateButtonName(index));
        if (button == nullptr)
            continue;
        button->AddObserver(&m_templateGlue);
        button->SetText(GetLocalisedText(CSourceLocation(__FILE__, __LINE__),
                                         country->GetSavedTemplates().GetAt(index)->GetName()),
                        nullptr);
    }
}

void CDivisionDesigner::Show()
{
    Update();
    CChildWindow::Show();
    m_picker->Show();
}

void CDivisionDesigner::Hide()
{
    CChildWindow::Hide();
    if (m_picker != nullptr)
        m_picker->Hide();
}

// A missing window or check box counts as unchecked, so the costs are then worked out without
// reserves.
bool CDivisionDesigner::AreReserves() const
{
    const CCheckBox* box = GetWindow() != nullptr ? GetWindow()->GetCheckBox("as_reserves") : nullptr;
    return box != nullptr && box->IsChecked();
}

// Serves the four plus and minus buttons, which pass the member to change by reference. Manpower,
// IC and build time scale with the counts, hence the Update; the counts themselves are shown by
// Refresh.
void CDivisionDesigner::ChangeCount(int& count, int step)
{
    count += step;
    Update();
}

void CDivisionDesigner::AddBrigade(const CSubUnitDefinition& type)
{
    const CCountry* country = GetPlayerCountryRecord();
    // Tested before the insert: with a limit of 5, a list of 4 takes a fifth brigade and a list of
    // 5 stays as it is. The list stores the type's address, so the definition must outlive its
    // entry.
    if (country == nullptr || m_brigades.GetSize() >= country->GetMergeLimit())
        return;
    InsertSorted(m_brigades, &type, CPrioComparator(false));
    RebuildBrigadeQueue();
    Update();
}

void CDivisionDesigner::ApplyTemplate(int index)
{
    const CCountry* country = GetPlayerCountryRecord();
    if (country == nullptr || index < 0 || index >= country->GetSavedTemplates().GetSize()) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "No division template " << index << " to apply\n";
        return;
    }
    const CDivisionTemplate& division = *country->GetSavedTemplates().GetAt(index);
    for (const auto* node = division.GetBrigades().GetHead(); node; node = node->next)
        m_brigades.AddTail(node->value);
    m_selectedTemplate = index;
    // Rebuilt here because Refresh notices only a changed number of rows: going from one template
    // of three brigades to another of three would leave the old rows standing.
    RebuildBrigadeQueue();
    Update();
}

void CDivisionDesigner::RemoveBrigade(const CSubUnitDefinition& type)
{
    // The queue is not rebuilt here, so a row that calls this is not deleted during the call.
    // Refresh then finds that the row count and the list size differ and rebuilds it.
    m_brigades.Remove(&type);
    Update();
}

void CDivisionDesigner::RebuildBrigadeQueue()
{
    CGuiListbox* queue = GetWindow() != nullptr ? GetWindow()->GetListbox("brigade_queue") : nullptr;
    if (queue == nullptr)
        return;
    queue->DeleteAll();
    for (const auto* node = m_brigades.GetHead(); node; node = node->next)
        queue->AddItem(new CSelectedBrigadeEntry(GetOwner(), *node->value, *this), true);
}

void CDivisionDesigner::OnTemplateButton(CButton* button)
{
    const CFixedWindow* window = GetWindow();
    for (int index = 0; window != nullptr && button != nullptr && index < kTemplateButtons; ++index) {
        if (window->GetButton(TemplateButtonName(index)) == button) {
            // ApplyTemplate appends, so without this the template's brigades would join those
            // already picked.
            m_brigades.RemoveAll();
            ApplyTemplate(index);
            return;
        }
    }
}

void CDivisionDesigner::Update()
{
    const CFixedWindow* window = GetWindow();
    const CCountry* country = GetPlayerCountryRecord();
    if (window == nullptr || country == nullptr)
        return;
    const CDivisionTotals totals = SumDivision(*country, m_brigades, AreReserves());
    m_softness = CFixedPoint::FromRawSaturated(totals.softness);
    // Manpower covers the whole order, parallel times serial. With 5.000 per division, 3 parallel
    // and 2 serial, 5000 becomes 15000 and then 30000, or 30.000. Refresh compares it with what
    // the country has.
    m_manpower = CFixedPoint::FromRawSaturated(Times(m_serial, Times(m_parallel, totals.manpower)));
    ShowTotals(*window, totals, country->GetMergeLimit());
    ShowCompletion();
    // An empty list keeps the last picture.
    if (!m_brigades.IsEmpty())
        ShowTypePhoto(window->GetIcon("selected_photo"), *country, *m_brigades.GetHeadData());
    // Only the parallel count raises the IC set against the free IC; the serial count lengthens
    // the build time instead.
    ShowBuildLight(*window, GetFreeICLight(GetFreeProductionIC(*country), Times(m_parallel, totals.icPerDay)));
}

void CDivisionDesigner::ShowTotals(const CFixedWindow& window, const CDivisionTotals& totals, int mergeLimit)
{
    SetWindowText(window, "str_value", FormatStrengthText(CFixedPoint::FromRawSaturated(totals.strength)));
    SetWindowText(window, "size_value", CString::FromInt(m_brigades.GetSize()));
    SetWindowText(window, "allowed_value", CString::FromInt(mergeLimit));
    SetWindowText(window, "ic_cost_value", FormatThousandths(Times(m_parallel, totals.icPerDay), 2));
    SetWindowText(window, "mp_cost_value", CString::FromFixedPointDecimals(m_manpower, 2));
    // Two serial runs of 90000 give 180000 / 1000 = 180 days. The parallel count does not alter
    // the time.
    SetWindowText(window, "build_time_value",
                  CString::FromInt(static_cast<int>(Times(m_serial, totals.longestTime) / kOne)) + " " +
                      GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "DAYS"));
    for (const CTotalWidget& widget : kTotalWidgets)
        SetWindowText(window, widget.name, FormatThousandths(totals.*widget.value, widget.decimals));
    SetWindowText(window, "sof_value", FormatSoftnessPercent(m_softness));
}

void CDivisionDesigner::ShowCompletion()
{
    if (m_completion == nullptr)
        return;
    // The rows are made anew on each Update. One whose window is missing is still added, so the
    // box keeps a row per brigade.
    m_completion->RemoveAll();
    CKovGui* gui = GetOwner().GetViewGui();
    for (const auto* node = m_brigades.GetHead(); node; node = node->next) {
        auto* row = new CStandardlistboxItem(gui, m_completion->GetParentObject(), CString("on_complete_entry"));
        if (const CFixedWindow* window = row->GetWindow())
            ShowTypeCompletion(gui, *window, *node->value);
        m_completion->AddItem(row);
    }
    m_completion->Show();
}

void CDivisionDesigner::Refresh()
{
    const CFixedWindow* window = GetWindow();
    const CCountry* country = GetPlayerCountryRecord();
    if (window == nullptr || country == nullptr)
        return;
    SetWidgetVisible(window->FindChild("save_template"), m_selectedTemplate >= 0);
    RefreshTemplateButtons(*window);
    const CGuiListbox* queue = window->GetListbox("brigade_queue");
    if (queue != nullptr && queue->GetRowCount() != m_brigades.GetSize())
        RebuildBrigadeQueue();
    // Accept needs both: the country must be able to merge the list, and the manpower stored by
    // the last Update must not exceed what it has.
    SetWidgetEnabled(window->FindChild("accept"),
                     country->CanMergeDivisions(m_brigades) && m_manpower <= country->GetManpower());
    const std::int64_t softness = m_softness.GetRaw();
    // Both bounds belong to the mixed range: 330 and 670 give 2, while 329 and 671 give 1.
    SetIconValue(window->GetIcon("total_sof"),
                 softness >= kLeastMixedSoftness && softness <= kMostMixedSoftness ? 2 : 1);
    ShowBuildCounts(*window, m_parallel, m_serial);
}

void CDivisionDesigner::RefreshTemplateButtons(const CFixedWindow& window) const
{
    for (int index = 0; index < kTemplateButtons; ++index) {
        // Without a selection m_selectedTemplate is -1, which matches no index, so every button
        // found gets 1.
        if (TButton* button = window.GetButton(TemplateButtonName(index)))
            button->SetFrameOverride(index == m_selectedTemplate ? 2 : 1);
    }
}

void CDivisionDesigner::OnAccept()
{
    const CCountryTag& tag = GetCurrentGameState().GetPlayerCountry();
    const CCountry* country = tag.GetCountry();
    if (country != nullptr) {
        // One command per parallel run, each carrying the serial count: 3 parallel and 2 serial
        // post three commands with a serial count of 2.
        for (int run = 0; run < m_parallel; ++run)
            GetOwner().PostViewCommand(new CConstructUnitCommand(tag, m_brigades, country->GetTrueCapital(), m_serial,
                                                                 AreReserves(), CCountryTag(), CID()));
    }
    ReturnToPanel(kProductionPanel);
}

void CDivisionDesigner::OnSaveTemplate()
{
    const CCountry* country = GetPlayerCountryRecord();
    if (country == nullptr || m_selectedTemplate < 0 || m_selectedTemplate >= country->GetSavedTemplates().GetSize())
        return;
    // The edit is made on a copy, so this method leaves the country's saved template as it was;
    // the command carries the copy together with the index it belongs to.
    CDivisionTemplate edited(*country->GetSavedTemplates().GetAt(m_selectedTemplate));
    edited.SetBrigades(m_brigades);
    GetOwner().PostViewCommand(new CChangeTemplateCommand(country->GetCountryTag(), m_selectedTemplate, edited));
}

CTextLine CDivisionDesigner::GetTooltip(const CGuiObject* widget) const
{
    CTextLine line;
    if (widget == nullptr)
        return line;
    const CString name = widget->GetName();
    for (const CTooltipKeys& keys : kTooltips) {
        // Some entries have no total, so the pointer is tested before the name is compared with
        // it.
        if (name == keys.sortButton || (keys.total != nullptr && name == keys.total)) {
            line.text = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), keys.title);
            line.second = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), keys.description);
            break;
        }
    }
    return line;
}
