/*
 * Fills the bar with the player country's stockpiles, industry, dissent, influence, manpower and
 * officer figures, and turns its buttons into calls on the view owner. BuildWindow creates the
 * window, the outliner and the button links, both at construction and on Reload, so a new button
 * has to be wired from there. Update then pulls the current values from the country and the game
 * state, and the date and player parts skip their work while the value last shown still holds.
 * GetTooltipText works its figures out again with the helpers the counters use, so a changed
 * formula reaches both.
 */
#include "source/views/playercountry.h"
#include "source/views/topbar.h"

#include <array>
#include <cstdint>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/graphics/graphicalobject.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/textbox.h"
#include "source/app/kovgui.h"
#include "source/common/colourmark.h"
#include "source/common/localisedtext.h"
#include "source/config/settings.h"
#include "source/country/country.h"
#include "source/country/countrytopbar.h"
#include "source/economy/distributiondefines.h"
#include "source/economy/distributionsetting.h"
#include "source/economy/goodspool.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/modifiers/modifiertype.h"
#include "source/views/countryview.h"
#include "source/views/ingameviewowner.h"
#include "source/views/outliner.h"
#include "source/views/skinsprite.h"

namespace
{

// Positions passed to GetLeadershipDistributionAt, so they have to follow the order of the
// country's leadership settings.
constexpr int kLeadershipOfficers = 0;
constexpr int kLeadershipDiplomacy = 1;
constexpr int kLeadershipEspionage = 2;

// The two frames of the toggling buttons. The first stands for a closed outliner, an inactive view
// button and a paused game; the second for the opposite state.
constexpr int kFirstFrame = 1;
constexpr int kSecondFrame = 2;
// The speed indicator keeps this frame for the pause, which is why UpdateSpeed starts the running
// speeds at frame 2.
constexpr int kPausedSpeedFrame = 1;

// A raw fixed-point value, in thousandths: 99999000 is a stock of 99999. Anything above it is
// written in thousands with a K.
constexpr std::int64_t kLargestWholeStockpile = 99999000;

// Ties a text box to the good it shows. Both the counters and the tooltips walk the table, so a
// new row gives a good its number and its tooltip.
struct CStockpileCounter
{
    // The widget's name in the layout; GetTooltipText compares the hovered widget's name with it.
    const char* textBox;
    // The index of the good in the country's pool and in its daily income and expense.
    int goods;
};

// In the order the bar writes them.
constexpr std::array<CStockpileCounter, 7> kStockpiles = {{{"energy_number", kGoodsEnergy},
                                                           {"metal_number", kGoodsMetal},
                                                           {"raremat_number", kGoodsRareMaterials},
                                                           {"oil_number", kGoodsCrudeOil},
                                                           {"fuel_number", kGoodsFuel},
                                                           {"supplies_number", kGoodsSupplies},
                                                           {"money_number", kGoodsMoney}}};

// The icons whose tooltips are a key's two texts.
struct CIconTooltip
{
    // The widget name that GetTooltipText looks for.
    const char* icon;
    // The stem of two text keys: "_IRO" is added for the first text and "_DRO" for the second, so
    // "IC" gives IC_IRO and IC_DRO.
    const char* key;
};

constexpr std::array<CIconTooltip, 14> kIconTooltips = {{{"icon_ic_small", "IC"},
                                                         {"icon_energy_small", "ENERGY"},
                                                         {"icon_metal_small", "METAL"},
                                                         {"icon_raremat_small", "RAREMAT"},
                                                         {"icon_oil_small", "CRUDE_OIL"},
                                                         {"icon_fuel_small", "FUEL"},
                                                         {"icon_supplies_small", "SUPPLIES"},
                                                         {"icon_money_small", "MONEY"},
                                                         {"icon_dissent", "DISSENT"},
                                                         {"icon_diplomacy", "DIPLOINF"},
                                                         {"icon_national_unity", "NATIONAL_UNITY"},
                                                         {"icon_espionage", "ESPIONAGE"},
                                                         {"icon_leadership", "OFFICERS"},
                                                         {"icon_manpower", "MANPOWER"}}};

// The position here is the index ToggleViewButton receives and also hands to the owner's
// ToggleSideMenu, so the order must match the numbers in the OnView handlers.
constexpr std::array<const char*, 6> kViewButtons = {"button_viewprovinces", "button_viewarmy",
                                                      "button_viewnaval",     "button_viewair",
                                                      "button_viewcombat",    "button_viewdeploy"};

// The location is taken inside this helper, so texts fetched through it report this place and not
// their caller's.
CString Localised(const char* key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
}

CString Whole(CFixedPoint value)
{
    return CString::FromFixedPointDecimals(value, 0);
}

CString Decimals(CFixedPoint value, int decimals)
{
    return CString::FromFixedPointDecimals(value, decimals);
}

// The smallest step a fixed-point number can take, since raw values count thousandths.
CFixedPoint Thousandth()
{
    CFixedPoint thousandth;
    thousandth.SetRaw(1);
    return thousandth;
}

// Reduces the value to 1, 0 or -1 first, so the colour depends on the direction and not on the
// size: 0.001 and 50 look the same.
const char* ColourOfSign(CFixedPoint value)
{
    return GetSignColour(value.GetRaw() > 0 ? 1 : value.GetRaw() < 0 ? -1 : 0, true);
}

// The share of the leadership slider of the total leadership.
CFixedPoint LeadershipPart(const CCountry& country, int slider)
{
    // The percentage is multiplied by the total before it is scaled down, which keeps small shares
    // from losing digits in thousandths. A 25 percent slider on a leadership of 20 gives 25 * 20 *
    // 0.01 = 5. A missing setting counts as 0.
    const CDistributionSetting* setting = country.GetLeadershipDistributionAt(slider);
    return setting ? setting->GetPercentage() * country.GetTotalLeadership() * Hundredth() : CFixedPoint();
}

// Shared by the influence counter and its tooltip, so that the counter's colour and the daily
// figure in the tooltip come from the same sum.
CFixedPoint DiplomacyProduced(const CCountry& country)
{
    return LeadershipPart(country, kLeadershipDiplomacy) * EconomyDefine(kEconomyLeadershipToDiplomacy);
}

// A tooltip line of the technology's bonus, or nothing without one.
CString TechnologyBonusLine(CFixedPoint bonus)
{
    if (bonus.GetRaw() == 0)
        return CString();
    // The bonus is a fraction, so 0.05 is written as "+5.00%". The closing line break lets the
    // caller append a further breakdown directly.
    return Localised("FROM_TECHNOLOGY") + ": " + kColourGood + "+" + Decimals(bonus * CFixedPoint(100), 2) + "%" +
           kColourEnd + "\n";
}

} // namespace

// The glues are bound to this object and BuildWindow hands out their addresses, so the window is
// built in the body, once they exist, and the bar must stay at its address while the buttons can
// call it.
CTopBar::CTopBar(TInGameViewOwner& owner)
    : CReloadableInterface(GetLayoutFileOf(owner, CString("topbar"))), m_owner(&owner),
      m_diplomacyGlue(this, &CTopBar::OnDiplomacy), m_productionGlue(this, &CTopBar::OnProduction),
      m_technologyGlue(this, &CTopBar::OnTechnology), m_politicsGlue(this, &CTopBar::OnPolitics),
      m_intelligenceGlue(this, &CTopBar::OnIntelligence), m_menuGlue(this, &CTopBar::OnMenuButton),
      m_statisticsGlue(this, &CTopBar::OnStatistics), m_pauseGlue(this, &CTopBar::OnPause),
      m_speedUpGlue(this, &CTopBar::OnSpeedUp), m_speedDownGlue(this, &CTopBar::OnSpeedDown),
      m_outlinerGlue(this, &CTopBar::ToggleOutliner), m_viewProvincesGlue(this, &CTopBar::OnViewProvinces),
      m_viewArmyGlue(this, &CTopBar::OnViewArmy), m_viewNavalGlue(this, &CTopBar::OnViewNaval),
      m_viewAirGlue(this, &CTopBar::OnViewAir), m_viewCombatGlue(this, &CTopBar::OnViewCombat),
      m_viewDeployGlue(this, &CTopBar::OnViewDeploy)
{
    BuildWindow();
}

// The window is released by hand, while the outliner goes with its smart pointer after this body
// has run.
CTopBar::~CTopBar()
{
    if (m_window != nullptr)
        m_window->ReleaseWindow();
}

// Takes the same path as construction. The result tells whether the layout still yielded a window;
// without one the bar stays unusable but its methods can still be called.
bool CTopBar::Reload()
{
    BuildWindow();
    return m_window != nullptr;
}

void CTopBar::BuildWindow()
{
    // Read before the old window is released, because the new one has to take over its visibility.
    // On the first build there is no old window, so the bar starts hidden until Show.
    const bool wasVisible = m_window != nullptr && m_window->IsVisible();
    if (m_window != nullptr) {
        m_window->Hide();
        m_window->ReleaseWindow();
    }
    CKovGui* gui = m_owner->GetViewGui();
    m_window = gui ? gui->CreateWindow("topbar") : nullptr;
    // The old outliner is destroyed before the new one is constructed; assigning alone would let
    // both exist for a moment.
    m_outliner.reset();
    m_outliner = std::make_unique<COutLiner>(*m_owner);
    // The outliner exists even when the window could not be created, so the checks for the two are
    // separate throughout.
    if (m_window == nullptr)
        return;
    AttachButtons();
    // A new outliner may already be visible, so the button's frame is taken from its state. The
    // bar is raised above it, as ToggleOutliner also does after opening.
    if (m_outliner->IsVisible()) {
        SetButtonFrame("topbar_outlinerbutton", kSecondFrame);
        m_window->RaiseWindow();
    } else {
        SetButtonFrame("topbar_outlinerbutton", kFirstFrame);
    }
    if (TButton* outliner = m_window->GetButton("topbar_outlinerbutton"))
        outliner->AddObserver(&m_outlinerGlue);
    wasVisible ? m_window->Show() : m_window->Hide();
    ShowPauseCaption();
}

// Needs a window, and runs once for each new one from BuildWindow. Buttons the layout lacks are
// skipped, so a layout may leave some out.
void CTopBar::AttachButtons()
{
    // The speed indicator and the pause background share one glue, so a click on either toggles
    // the pause.
    const std::array<std::pair<const char*, CButtonObserver*>, 15> table = {{
        {"topbarbutton_diplo", &m_diplomacyGlue},
        {"topbarbutton_prod", &m_productionGlue},
        {"topbarbutton_tech", &m_technologyGlue},
        {"topbarbutton_politics", &m_politicsGlue},
        {"topbarbutton_intelligence", &m_intelligenceGlue},
        {"topbar_menubutton", &m_menuGlue},
        {"topbarbutton_statistics", &m_statisticsGlue},
        {"speed_indicator", &m_pauseGlue},
        {"pause_bg", &m_pauseGlue},
        {"button_viewprovinces", &m_viewProvincesGlue},
        {"button_viewarmy", &m_viewArmyGlue},
        {"button_viewnaval", &m_viewNavalGlue},
        {"button_viewair", &m_viewAirGlue},
        {"button_viewcombat", &m_viewCombatGlue},
        {"button_viewdeploy", &m_viewDeployGlue},
    }};
    for (const auto& [name, glue] : table) {
        if (TButton* button = m_window->GetButton(name))
            button->AddObserver(glue);
    }
    TButton* up = m_window->GetButton("button_speedup");
    TButton* down = m_window->GetButton("button_speeddown");
    // Without control of the speed both buttons are disabled and get no observer. The pause
    // buttons above stay connected and leave the decision to the owner.
    const bool speedControl = m_owner->HasSpeedControl();
    for (const auto& [button, glue] : {std::pair{up, &m_speedUpGlue}, {down, &m_speedDownGlue}}) {
        if (button != nullptr && speedControl)
            button->AddObserver(glue);
        else if (button != nullptr)
            button->Disable();
    }
}

// The caption is written only here; the frame follows the pause every frame.
void CTopBar::ShowPauseCaption()
{
    TButton* pause = m_window ? m_window->GetButton("pause_bg") : nullptr;
    if (pause == nullptr)
        return;
    const bool paused = m_owner->IsPaused();
    pause->SetFrameOverride(paused ? kFirstFrame : kSecondFrame);
    pause->SetText(Localised(paused ? "PAUSE_RESUME" : "FE_PAUSED_TEXT"), nullptr);
}

void CTopBar::Show()
{
    if (m_window != nullptr)
        m_window->Show();
}

void CTopBar::Hide()
{
    if (m_window != nullptr)
        m_window->Hide();
}

void CTopBar::BringToFront()
{
    if (m_window != nullptr)
        m_window->RaiseWindow();
}

bool CTopBar::OwnsWidget(const CGuiObject* widget) const
{
    return m_window != nullptr && m_window->Owns(widget);
}

// A missing window or text box is passed over silently, so callers need no check of their own.
void CTopBar::SetText(const char* textBox, const CString& text) const
{
    if (CTextBox* box = m_window ? m_window->GetTextBox(textBox) : nullptr)
        box->SetText(text);
}

void CTopBar::SetButtonFrame(const char* button, int frame) const
{
    if (TButton* found = m_window ? m_window->GetButton(button) : nullptr)
        found->SetFrameOverride(frame);
}

// The colour compares today's income with today's expense and says nothing about the stock itself:
// income 5 against expense 7 gives the bad colour even on a full pool.
CString CTopBar::FormatStockpile(CCountry& country, int goods) const
{
    const CFixedPoint income = country.GetDailyIncome(goods);
    const CFixedPoint expense = country.GetDailyExpense(goods);
    const char* colour = expense > income ? kColourBad : expense < income ? kColourGood : kColourNeutral;
    const CFixedPoint stock = country.GetPool()->Get(goods);
    // Both sides are raw thousandths, so a stock of exactly 99999 is still written in full.
    if (stock.GetRaw() <= kLargestWholeStockpile)
        return colour + Whole(stock);
    CFixedPoint thousands;
    // Dividing the raw value by 1000 turns units into thousands while keeping the fixed-point
    // scale: a stock of 250000 has raw 250000000, which becomes raw 250000, or 250, and is written
    // "250K".
    thousands.SetRaw(static_cast<int>(static_cast<std::int64_t>(stock.GetRaw()) / 1000));
    return colour + Whole(thousands) + "K";
}

void CTopBar::Update()
{
    // UpdatePlayer and UpdateOutliner use the window without a check and rely on this one.
    if (m_window == nullptr)
        return;
    // Without a player country the counters keep their last text, while the date, flag, speed and
    // outliner are still brought up to date.
    if (CCountry* country = GetPlayerCountryRecord())
        UpdateCounters(*country);
    UpdateDate();
    UpdatePlayer();
    UpdateSpeed();
    UpdateOutliner();
}

void CTopBar::UpdateCounters(CCountry& country)
{
    // A government in exile shows a dash for fuel and supplies. GetTooltipText repeats this test
    // to leave those two tooltips empty, so the two places must agree.
    const bool exile = country.IsGovernmentInExile();
    for (const CStockpileCounter& counter : kStockpiles) {
        const bool gone = exile && (counter.goods == kGoodsFuel || counter.goods == kGoodsSupplies);
        SetText(counter.textBox, gone ? CString("-") : FormatStockpile(country, counter.goods));
    }
    // Written as wasted, base, available. With 3 wasted, 100 base and 90 available the text is
    // "3/100/90": the first number turns bad from 1 wasted on, the second because 90 is below 100.
    const int wasted = country.GetAvailableIC();
    const int available = country.GetTotalIC();
    const int base = country.GetMaxIC();
    SetText("ic_number", CString(wasted >= 1 ? kColourBad : kColourGood) + CString::FromInt(wasted) + "/" +
                             (available < base ? kColourBad : kColourGood) + CString::FromInt(base) + "/" +
                             CString::FromInt(available));
    // For dissent and national unity the number is the present value, while the colour comes from
    // its daily change.
    const CFixedPoint dissentChange = GetDailyDissent(country);
    const char* dissentColour = dissentChange > Thousandth()   ? kColourBad
                                : dissentChange < Thousandth() ? kColourGood
                                                               : kColourNeutral;
    SetText("dissent_number", dissentColour + Decimals(country.GetDissent(), 2));
    SetText("national_unity_number",
            ColourOfSign(GetNationalUnityDrift(country)) + Whole(country.GetNationalUnity()) + "%");
    // The colour shows whether the influence produced covers the upkeep; the number beside it is
    // the influence already held.
    const CFixedPoint balance = DiplomacyProduced(country) - country.GetInfluenceUpkeep();
    CFixedPoint influence;
    // Integer division drops the fraction before formatting, so 12.7 held, raw 12700, becomes raw
    // 12000 and shows as 12. The counter therefore does not round up to a point the country lacks.
    influence.SetRaw(country.GetDiplomaticInfluence().GetRaw() / 1000 * 1000);
    SetText("diplomacy_number", ColourOfSign(balance) + Whole(influence));
    SetText("manpower_number", Whole(country.GetManpower()));
    const CFixedPoint ratio = country.GetOfficerRatio();
    // Bad below 0.5, neutral from there, good from 0.9 on. A ratio of 0.85 is written as 85% in
    // the neutral colour.
    const char* officerColour = ratio < CFixedPoint(0.5f) ? kColourBad : ratio < CFixedPoint(0.9f) ? kColourNeutral
                                                                                                   : kColourGood;
    SetText("leadership_number", officerColour + Whole(ratio * CFixedPoint(100)) + "%");
    SetText("espionage_number",
            Decimals(LeadershipPart(country, kLeadershipEspionage) * EconomyDefine(kEconomyLeadershipToSpies), 1));
}

void CTopBar::UpdateDate()
{
    const CKovDate& date = GetCurrentGameState().GetDate();
    // Update may run many times within one date; this saves formatting and setting the same text
    // again.
    if (date == m_shownDate)
        return;
    SetText("DateText", date.Format(CString("h :00 w d , w mw w y"), GetSettings()->GetGuiBlock()));
    m_shownDate = date;
}

void CTopBar::UpdatePlayer()
{
    const CCountryTag tag = GetCurrentGameState().GetPlayerCountry();
    // The flag and name change only with the player's country, so they are written when the index
    // differs from the one last shown.
    if (tag.GetIndex() == m_shownTag.GetIndex())
        return;
    CIcon* flag = m_window->GetIcon("player_flag");
    if (CGraphicalObject* shield = flag ? flag->GetGraphicalObject() : nullptr)
        shield->SetCountry(tag.GetIndex());
    SetText("CountryName", tag.GetName());
    // Stored last, and also when the layout has no flag icon, so a missing icon is not looked up
    // again on each update.
    m_shownTag = tag;
}

void CTopBar::UpdateSpeed()
{
    // Frame 1 belongs to the pause, so a running speed of 0 shows frame 2 and a speed of 3 shows
    // frame 5.
    const int frame = m_owner->IsPaused() ? kPausedSpeedFrame : GetCurrentGameState().GetClock().GetSpeed() + 2;
    SetButtonFrame("speed_indicator", frame);
}

void CTopBar::UpdateOutliner()
{
    if (!m_outliner)
        return;
    if (m_outliner->IsVisible())
        m_outliner->Refresh();
    TButton* button = m_window->GetButton("topbar_outlinerbutton");
    // While a panel is open the outliner and its button make way. The outliner's state is
    // remembered so that it can come back once the panel is gone.
    if (m_owner->IsPanelVisible(m_owner->GetActivePanel())) {
        if (m_outliner->IsVisible()) {
            // Toggling closes it here because it was just found visible; the flag marks it as
            // closed by the bar and not by the player.
            ToggleOutliner();
            m_outlinerWasOpen = true;
        }
        if (button != nullptr && button->IsVisible())
            button->Hide();
        return;
    }
    // The button is shown again only while the bar itself is visible, so a hidden bar does not
    // have its button switched on.
    if (button != nullptr && !button->IsVisible() && m_window->IsVisible())
        button->Show();
    // Reopens what the panel closed, then clears the flag so that a later close by the player
    // lasts.
    if (m_outlinerWasOpen && !m_outliner->IsVisible()) {
        ToggleOutliner();
        m_outlinerWasOpen = false;
    }
}

// Sets the frame and leaves the caption alone. Update does not call this, so the owner of the bar
// has to.
void CTopBar::UpdatePauseIndicator()
{
    SetButtonFrame("pause_bg", m_owner->IsPaused() ? kFirstFrame : kSecondFrame);
}

void CTopBar::ToggleOutliner()
{
    if (!m_outliner)
        return;
    if (m_outliner->IsVisible()) {
        m_outliner->Close();
        SetButtonFrame("topbar_outlinerbutton", kFirstFrame);
        return;
    }
    // The frame is set before opening, and the bar is raised last so that it ends up above the
    // outliner just opened.
    SetButtonFrame("topbar_outlinerbutton", kSecondFrame);
    m_outliner->Open();
    BringToFront();
}

void CTopBar::SetSkin()
{
    // The player's tag picks the picture: a tag of ENG gives topbar_ENG.dds in the skins folder.
    // Without a window ApplySkin gets a null icon and false for visibility.
    const CString tag = GetCurrentGameState().GetPlayerCountry().GetString();
    CIcon* background = m_window ? m_window->GetIcon("topbar_bg") : nullptr;
    ApplySkin(background, CString("gfx/interface/skins/topbar_") + tag + ".dds", CString("GFX_topbar_bg"),
              m_window != nullptr && m_window->IsVisible());
}

// The pointer is only passed on; the bar keeps no battle of its own.
void CTopBar::OnBattleDeleting(const CCombat* battle)
{
    if (m_outliner)
        m_outliner->OnBattleDeleting(battle);
}

// Separate from GetTooltipText, which turns away widgets outside the bar's own window.
CTextLine CTopBar::GetOutlinerTooltip(const CGuiObject* widget) const
{
    return m_outliner ? m_outliner->GetTooltip(widget) : CTextLine();
}

CTextLine CTopBar::GetTooltipText(const CGuiObject* widget) const
{
    CTextLine line;
    CCountry* country = GetPlayerCountryRecord();
    // An empty line means no tooltip from the bar, be it for a foreign widget, a missing player
    // country or a name none of the branches below knows.
    if (widget == nullptr || country == nullptr || !OwnsWidget(widget))
        return line;
    const CString name = widget->GetName();
    for (const CIconTooltip& icon : kIconTooltips) {
        if (name == icon.icon) {
            line.text = Localised((CString(icon.key) + "_IRO").GetCharPtr());
            line.second = Localised((CString(icon.key) + "_DRO").GetCharPtr());
            return line;
        }
    }
    // The names are tried in turn: icons, then stockpile numbers, then the single counters below.
    // The first match returns, so a name should stand in one table only.
    for (const CStockpileCounter& counter : kStockpiles) {
        if (name != counter.textBox)
            continue;
        const bool gone = country->IsGovernmentInExile() &&
                          (counter.goods == kGoodsFuel || counter.goods == kGoodsSupplies);
        if (!gone)
            country->GetResourceTooltip(line.text, counter.goods);
        return line;
    }
    const CModifier& modifier = country->GetGlobalModifier();
    const CTechnologyStatus& technology = country->GetTechnologyStatus();
    const CSourceLocation here(__FILE__, __LINE__);
    if (name == "ic_number") {
        line.text = GetLocalisedText(here, "IC_NUMBER_IRO",
                                     {{"WASTED", CString::FromInt(country->GetAvailableIC())},
                                      {"AVAILABLE", CString::FromInt(country->GetTotalIC())},
                                      {"BASE", CString::FromInt(country->GetMaxIC())}}) +
                    TechnologyBonusLine(technology.GetValue(kTechIcModifier)) +
                    modifier.GetValueBreakdown(kModifierGlobalIc, CFixedPoint(1));
    } else if (name == "dissent_number") {
        country->GetDissentTooltip(line.text);
    } else if (name == "diplomacy_number") {
        const CFixedPoint produced = DiplomacyProduced(*country);
        const CFixedPoint upkeep = country->GetInfluenceUpkeep();
        const CFixedPoint daily = produced - upkeep;
        // Only a gain needs an added sign: 1.5 produced against 0.5 upkeep reads "+1.00".
        const CString sign = daily.GetRaw() > 0 ? CString("+") : CString();
        line.text = GetLocalisedText(here, "DIPDETAILS_IRO",
                                     {{"PRODUCED", Decimals(produced, 2)},
                                      {"UPKEEP", Decimals(upkeep, 2)},
                                      {"DAILY", ColourOfSign(daily) + sign + Decimals(daily, 2)}});
    } else if (name == "national_unity_number") {
        line.text = modifier.GetValueBreakdown(kModifierNationalUnity, CFixedPoint(1));
    } else if (name == "espionage_number") {
        line.text = Localised("SPIES_NUMBER_IRO");
    } else if (name == "manpower_number") {
        // The reinforcement setting is expected at position 3 of the production settings. If that
        // entry is absent or of another type, the cast gives null and both used and needed
        // manpower read 0.
        const auto* reinforcement =
            dynamic_cast<const CDistributeReinforcement*>(country->GetProductionDistributionAt(3));
        const CFixedPoint used = reinforcement ? reinforcement->GetManpowerUsedToday() : CFixedPoint();
        const CFixedPoint need = reinforcement ? reinforcement->GetManpowerNeed() : CFixedPoint();
        line.text = GetLocalisedText(here, "MANPOWER_DETAILS_IRO",
                                     {{"USED", Decimals(used, 1)}, {"NEED", Decimals(need, 1)}});
        const CFixedPoint manpowerBonus = technology.GetValue(kTechManpowerGain);
        // Works back from the maximum manpower to a figure without bonuses by dividing out the
        // modifier and the technology bonus together. With a maximum of 12, a modifier of 0.2 and
        // no bonus this is 12 * 0.5 / 1.2 = 5.
        const double divisor =
            1.0 + modifier.GetValue(kModifierGlobalManpowerModifier).Get() + manpowerBonus.Get();
        const double base = country->GetMaxManpower().Get() * 0.5 / divisor;
        line.second = GetLocalisedText(here, "MANPOWER_DETAILS_DRO",
                                       {{"MONTHLY", Decimals(country->GetMonthlyManpower(), 1)},
                                        {"BASE", CString::FromFloat(static_cast<float>(base))}}) +
                      modifier.GetValueBreakdown(kModifierGlobalManpower, CFixedPoint(1)) +
                      modifier.GetValueBreakdown(kModifierGlobalManpowerModifier, CFixedPoint(1)) +
                      TechnologyBonusLine(manpowerBonus);
    } else if (name == "leadership_number") {
        // The modifier is a fraction added to 1, so 0.25 raises the daily officers to 1.25 times
        // the slider's yield, and no modifier leaves them unchanged.
        const CFixedPoint recruitment = CFixedPoint(1) + modifier.GetValue(kModifierOfficerRecruitment);
        const CFixedPoint daily =
            LeadershipPart(*country, kLeadershipOfficers) * EconomyDefine(kEconomyLeadershipToOfficers) * recruitment;
        line.text = GetLocalisedText(here, "OFFICER_NUMBER2_IRO",
                                     {{"OFFICERS", Whole(country->GetOfficers())},
                                      {"DIVISIONS", Whole(country->GetSubUnitCount())},
                                      {"NEED", Whole(GetOfficersNeeded(*country))},
                                      {"DAILY", Decimals(daily, 2)}});
        const CString effect = modifier.GetValueBreakdown(kModifierOfficerRecruitment, CFixedPoint(1));
        // A breakdown of two characters or fewer counts as empty, which avoids a blank line at the
        // end of the tooltip.
        if (effect.GetLength() > 2)
            line.text += "\n" + effect;
    }
    return line;
}

void CTopBar::OnDiplomacy()
{
    // The panel handlers pass fixed numbers from 0 to 4, which have to match the order in which
    // the owner keeps its panels.
    m_owner->SelectPanel(0);
}

void CTopBar::OnProduction()
{
    m_owner->SelectPanel(1);
}

void CTopBar::OnTechnology()
{
    // The same number as CTechnologyView::kArea.
    m_owner->SelectPanel(2);
}

void CTopBar::OnPolitics()
{
    m_owner->SelectPanel(3);
}

void CTopBar::OnIntelligence()
{
    m_owner->SelectPanel(4);
}

void CTopBar::OnMenuButton()
{
    // Closes the outliner before the menu opens. The reopening flag is not set here, so this close
    // does not by itself bring the outliner back.
    if (m_outliner && m_outliner->IsVisible())
        ToggleOutliner();
    m_owner->ShowMenuPanel();
}

void CTopBar::OnStatistics()
{
    m_owner->ToggleStatistics();
}

void CTopBar::OnPause()
{
    m_owner->TogglePause();
}

// Reached only when the owner had speed control at the time the window was built, since
// AttachButtons links the button in that case alone.
void CTopBar::OnSpeedUp()
{
    m_owner->OnSpeedUp();
}

void CTopBar::OnSpeedDown()
{
    m_owner->OnSpeedDown();
}

void CTopBar::ToggleViewButton(int index)
{
    // The owner is told first; the frames are then set on the buttons alone, without asking it for
    // the result.
    m_owner->ToggleSideMenu(index);
    for (int button = 0; button < static_cast<int>(kViewButtons.size()); ++button) {
        TButton* found = m_window ? m_window->GetButton(kViewButtons[button]) : nullptr;
        if (found == nullptr)
            continue;
        // At most one button ends up on the second frame. Pressing naval, index 2, sets it to
        // frame 2 and the other five to 1; pressing it again finds frame 2 and returns it to 1.
        const bool toggled = button == index && found->GetFrameOverride() != kSecondFrame;
        found->SetFrameOverride(toggled ? kSecondFrame : kFirstFrame);
    }
}

void CTopBar::OnViewProvinces()
{
    ToggleViewButton(0);
}

void CTopBar::OnViewArmy()
{
    ToggleViewButton(1);
}

void CTopBar::OnViewNaval()
{
    ToggleViewButton(2);
}

void CTopBar::OnViewAir()
{
    ToggleViewButton(3);
}

void CTopBar::OnViewCombat()
{
    ToggleViewButton(4);
}

void CTopBar::OnViewDeploy()
{
    ToggleViewButton(5);
}
