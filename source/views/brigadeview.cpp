/*
 * Shows one sub-unit in a window of its own and sends its edited name when that window is done
 * with. OpenBrigadeView enters the sub-unit's ID in the owner's list of open views and hands the
 * owner a view, whose constructor fills the window. The close button only sets a flag; the next
 * Update sees it, calls Finish to post the rename and take the ID off the list, and answers false.
 * The sub-unit is resolved anew through m_subUnit at each use, since it may be gone by then.
 */
#include "source/views/brigadeview.h"

#include <algorithm>
#include <cstdint>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/editbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "source/app/kovgui.h"
#include "source/common/colourmark.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/economy/technology.h"
#include "source/game/gamestate.h"
#include "source/map/map.h"
#include "source/map/terrain.h"
#include "source/units/organisationcommands.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/subunitmodelname.h"
#include "source/units/unitadjuster.h"
#include "source/views/combatviewwidgets.h"
#include "source/views/ingameviewowner.h"
#include "source/views/subunitphoto.h"
#include "source/views/sunkenshipsview.h"
#include "source/views/widgetstate.h"

namespace
{

// The character code of the double quote, which the name box refuses.
constexpr int kQuote = 34;

enum class ESuffix
{
    kNone,
    kPercent,
    kSpeed,
    kDistance,
};

// How one statistic becomes a row: its value is multiplied by 100 if times100 is set, written with
// the given decimals and followed by the suffix. A percent suffix does not scale by itself, so
// fractions need both.
struct CStatisticRow
{
    const char* key;
    ESubUnitStatistic statistic;
    int decimals;
    bool times100;
    ESuffix suffix;
};

// Shown for every sub-unit, whatever its branch. In this and the tables below the order of the
// rows is the order on screen.
constexpr CStatisticRow kCommonRows[] = {
    {"MAX_STRENGTH", kStatMaxStrength, 0, false, ESuffix::kNone},
    {"DEFAULT_ORG", kStatDefaultOrganisation, 1, false, ESuffix::kNone},
    {"DEFAULT_MORALE", kStatDefaultMorale, 1, true, ESuffix::kPercent},
    {"RADIO_STRENGTH", kStatRadioStrength, 2, false, ESuffix::kNone},
    {"MAXIMUM_SPEED", kStatMaximumSpeed, 2, false, ESuffix::kSpeed},
};

// Softness is a fraction, so 0.85 reads "85%".
constexpr CStatisticRow kLandRows[] = {
    {"TRANSPORT_WEIGHT", kStatTransportWeight, 2, false, ESuffix::kNone},
    {"DEFENSIVENESS", kStatDefensiveness, 2, false, ESuffix::kNone},
    {"TOUGHNESS", kStatToughness, 2, false, ESuffix::kNone},
    {"SOFTNESS", kStatSoftness, 0, true, ESuffix::kPercent},
    {"AIR_DEFENCE", kStatAirDefence, 2, false, ESuffix::kNone},
    {"SUPPRESSION", kStatSuppression, 2, false, ESuffix::kNone},
    {"SOFT_ATTACK", kStatSoftAttack, 2, false, ESuffix::kNone},
    {"HARD_ATTACK", kStatHardAttack, 2, false, ESuffix::kNone},
    {"AIR_ATTACK", kStatAirAttack, 2, false, ESuffix::kNone},
    {"COMBAT_WIDTH", kStatCombatWidth, 2, false, ESuffix::kNone},
};

// Range and distance take the localised kilometre suffix; the other rows are bare numbers.
constexpr CStatisticRow kNavalRows[] = {
    {"RANGE", kStatRange, 0, false, ESuffix::kDistance},
    {"DISTANCE", kStatDistance, 1, false, ESuffix::kDistance},
    {"SURFACE_DETECTION", kStatSurfaceDetection, 2, false, ESuffix::kNone},
    {"AIR_DETECTION", kStatAirDetection, 2, false, ESuffix::kNone},
    {"SUB_DETECTION", kStatSubDetection, 2, false, ESuffix::kNone},
    {"VISIBILITY", kStatVisibility, 2, false, ESuffix::kNone},
    {"SEA_DEFENCE", kStatSeaDefence, 2, false, ESuffix::kNone},
    {"AIR_DEFENCE", kStatAirDefence, 2, false, ESuffix::kNone},
    {"AIR_ATTACK", kStatAirAttack, 2, false, ESuffix::kNone},
    {"CONVOY_ATTACK", kStatConvoyAttack, 2, false, ESuffix::kNone},
    {"SEA_ATTACK", kStatSeaAttack, 2, false, ESuffix::kNone},
    {"SUB_ATTACK", kStatSubAttack, 2, false, ESuffix::kNone},
    {"SHORE_BOMBARDMENT", kStatShoreBombardment, 2, false, ESuffix::kNone},
    {"HULL", kStatHull, 2, false, ESuffix::kNone},
    {"POSITIONING", kStatPositioning, 2, false, ESuffix::kNone},
    {"TRANSPORT_CAPABILITY", kStatTransportCapability, 2, false, ESuffix::kNone},
    {"CARRIER_CAPACITY", kStatCarrierSize, 2, false, ESuffix::kNone},
};

constexpr CStatisticRow kAirRows[] = {
    {"SURFACE_DEFENCE", kStatSurfaceDefence, 2, false, ESuffix::kNone},
    {"AIR_DEFENCE", kStatAirDefence, 2, false, ESuffix::kNone},
    {"STRATEGIC_ATTACK", kStatStrategicAttack, 2, false, ESuffix::kNone},
    {"SOFT_ATTACK", kStatSoftAttack, 2, false, ESuffix::kNone},
    {"HARD_ATTACK", kStatHardAttack, 2, false, ESuffix::kNone},
    {"TRANSPORT_CAPABILITY", kStatTransportCapability, 2, false, ESuffix::kNone},
    {"AIR_ATTACK", kStatAirAttack, 2, false, ESuffix::kNone},
    {"SEA_ATTACK", kStatSeaAttack, 2, false, ESuffix::kNone},
};

// The source location is the one of this helper, so every key looked up through it reports the
// same line and not its caller's.
CString Text(const char* key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
}

// A fraction as a percentage: the raw value x 100000 / 1000 in 64 bits.
CFixedPoint Times100(CFixedPoint value)
{
    // Raw values are thousandths: 0.125 is raw 125 and becomes raw 12500, which is 12.5. In 32
    // bits the product would overflow from a raw value of 21475, that is from 21.475.
    return CFixedPoint::FromRawSaturated(static_cast<std::int64_t>(value.GetRaw()) * 100000 / 1000);
}

CString SuffixText(ESuffix suffix)
{
    switch (suffix) {
    case ESuffix::kPercent:
        return CString("%");
    case ESuffix::kSpeed:
        return Text("KPH");
    case ESuffix::kDistance:
        return Text("KM");
    case ESuffix::kNone:
        break;
    }
    return CString();
}

// Takes the table by reference to an array, so its length comes with it and a table can grow
// without a count to update. The values are those of the type, not of the single sub-unit.
template <std::size_t N>
void AddStatisticRows(std::vector<CBrigadeRowText>& rows, const CSubUnitDefinition& type,
                      const CStatisticRow (&table)[N])
{
    for (const CStatisticRow& row : table) {
        const CFixedPoint value = type.GetStatistic(row.statistic);
        rows.emplace_back(Text(row.key), CString::FromFixedPointDecimals(row.times100 ? Times100(value) : value,
                                                                         row.decimals) +
                                             SuffixText(row.suffix));
    }
}

void AddTypeAdjusterRows(std::vector<CBrigadeRowText>& rows, const CSubUnitDefinition& type)
{
    CBrigadeView::AddAdjusterRows(rows, Text("NIGHT_ADJUSTER"), type.GetNightAdjuster());
    CBrigadeView::AddAdjusterRows(rows, Text("FORT_ADJUSTER"), type.GetFortAdjuster());
    CBrigadeView::AddAdjusterRows(rows, Text("RIVER_ADJUSTER"), type.GetRiverAdjuster());
    CBrigadeView::AddAdjusterRows(rows, Text("AMPH_ADJUSTER"), type.GetAmphibiousAdjuster());
    const CMap* map = GetMap();
    // Without a map the four adjusters above are still listed; only the terrain rows are left out.
    if (map == nullptr)
        return;
    for (const auto& terrain : map->GetTerrains()) {
        // The terrain's index selects the type's adjuster, so a terrain whose index lies outside
        // the type's range is passed over rather than read out of bounds.
        if (terrain->GetIndex() >= 0 && terrain->GetIndex() < type.GetTerrainAdjusterCount())
            CBrigadeView::AddAdjusterRows(rows, terrain->GetName(), type.GetTerrainAdjuster(terrain->GetIndex()));
    }
}

// The value column of one technology: the builder's model name for its level, or a plain yes or no
// when the technology has a single level, then any progress towards more.
CString EquipmentValue(const CSubUnit::CTechnologyEntry& entry, const CCountry* builder)
{
    const CTechnology& technology = *entry.technology;
    CString value = technology.CanUpgrade() ? CString(kColourNeutral) : CString();
    // Without a builder there is no one to name the model, so the value starts empty and the row
    // shows just the technology and its progress.
    if (!technology.IsOneLevelOnly())
        value += builder != nullptr ? builder->GetModelName(technology, entry.level) : CString();
    else
        value += Text(entry.level >= 1 ? "YES" : "NO");
    // Progress is a fraction: 0.25 is written as 25 percent, with two decimals. Zero progress adds
    // nothing.
    if (entry.progress > CFixedPoint())
        value += CString(" ") + kColourEnd + "(+" + CString::FromFixedPointDecimals(Times100(entry.progress), 2) + "%)";
    return value;
}

void AddEquipmentRows(std::vector<CBrigadeRowText>& rows, const CSubUnit& subUnit)
{
    const CCountryTag& builderTag = subUnit.GetBuilderTag();
    // The model names are the builder's, which need not be the country that owns the sub-unit now.
    // The tag is tested first so that a null one is never resolved to a country.
    const CCountry* builder = builderTag.IsNull() ? nullptr : builderTag.GetCountry();
    for (const CSubUnit::CTechnologyEntry& entry : subUnit.GetTechnologyEntries()) {
        if (entry.technology != nullptr)
            rows.emplace_back(entry.technology->GetName(), EquipmentValue(entry, builder));
    }
}

// Only the player's own sub-units may be renamed from this machine.
bool IsRenameable(const CSubUnit& subUnit)
{
    // The null test comes first so that a sub-unit without an owner does not match a player
    // country that is null as well.
    return !subUnit.GetOwnerTag().IsNull() && subUnit.GetOwnerTag() == GetCurrentGameState().GetPlayerCountry();
}

} // namespace

CBrigadeView::CBrigadeView(TInGameViewOwner& owner, CSubUnit& subUnit)
    : m_closeGlue(this, &CBrigadeView::OnClose), m_sunkGlue(this, &CBrigadeView::OnSunkShips),
      m_subUnit(&subUnit, subUnit.GetName()), m_owner(&owner)
{
    CKovGui* gui = owner.GetViewGui();
    m_window = gui != nullptr ? gui->CreateWindow(CString("brigade_view")) : nullptr;
    // A view without a window still lives on: Update, Finish and the destructor each allow for the
    // null pointer, and Finish still frees the sub-unit's slot.
    if (m_window == nullptr)
        return;
    SetSubUnitPhoto(m_window->GetIcon("photo"), subUnit.GetBuilderTag(), subUnit);
    SetInstantText(m_window, "label", MakeModelLabel(subUnit));
    if (TButton* close = m_window->GetButton("close"))
        close->AddObserver(&m_closeGlue);
    if (TButton* sunk = m_window->GetButton("sunk"))
        sunk->AddObserver(&m_sunkGlue);
    m_window->Show();
    SetUpNameBox(subUnit);
    // The rows are made here and not again, so Update does not have to touch the list.
    if (CGuiListbox* list = m_window->GetListbox("list")) {
        for (const CBrigadeRowText& row : MakeRows(subUnit))
            list->AddItem(new CBrigadeStatsEntry(owner, row.first, row.second), false);
        list->Layout();
    }
    // Sets the state of the "sunk" button at once instead of leaving it until the owner's first
    // Update.
    Update();
}

CBrigadeView::~CBrigadeView()
{
    if (m_window == nullptr)
        return;
    // The glues are members and end with this object, so they are taken off the buttons before the
    // window is released. The rename is not sent from here; Finish has that task.
    if (TButton* close = m_window->GetButton("close"))
        close->RemoveObserver(&m_closeGlue);
    if (TButton* sunk = m_window->GetButton("sunk"))
        sunk->RemoveObserver(&m_sunkGlue);
    m_window->ReleaseWindow();
}

// Needs the window, so the constructor calls it only after its null test.
void CBrigadeView::SetUpNameBox(const CSubUnit& subUnit) const
{
    CEditBox* name = m_window->GetEditBox(CString("subunit_name"));
    if (name == nullptr)
        return;
    name->SetText(subUnit.GetName());
    name->RefreshText();
    name->AddForbiddenCharacter(kQuote);
    // Finish asks IsRenameable again, so a sub-unit that changes hands while the view is open is
    // judged by its owner at closing time.
    name->SetDisabled(!IsRenameable(subUnit));
    name->ShowLine(0);
}

// Walks the game's list of sunk ships up to the first one this sub-unit sank. A ship's open view
// does this on each Update, so the cost grows with the length of that list.
bool CBrigadeView::HasSunkShips(const CSubUnit& subUnit) const
{
    const CList<CSubUnit*>& sunk = GetCurrentGameState().GetSunkShips();
    for (const auto* node = sunk.GetHead(); node; node = node->next) {
        // Compares addresses, so the sub-unit passed in must be the live object and not a copy.
        if (node->value->GetSunkBy() == &subUnit)
            return true;
    }
    return false;
}

// Must not be called again after it has answered false: Finish would run a second time and could
// post the rename twice.
bool CBrigadeView::Update()
{
    auto* subUnit = m_subUnit.ResolveAs<CSubUnit>();
    if (subUnit == nullptr || m_closed) {
        Finish();
        return false;
    }
    TButton* sunk = m_window != nullptr ? m_window->GetButton("sunk") : nullptr;
    // A ship keeps its button, enabled once it has sunk something; for other sub-units the button
    // is hidden, and only if it is still visible.
    if (sunk != nullptr && subUnit->IsShip())
        SetWidgetEnabled(sunk, HasSunkShips(*subUnit));
    else if (sunk != nullptr && sunk->IsVisible())
        sunk->Hide();
    return true;
}

// Done once, when the view is finished, while its owner still lives: the
// idler deletes its per-frame objects only after its own parts are gone.
void CBrigadeView::Finish()
{
    auto* subUnit = m_subUnit.ResolveAs<CSubUnit>();
    const CEditBox* box = m_window != nullptr ? m_window->GetEditBox(CString("subunit_name")) : nullptr;
    // If the sub-unit is gone or not the player's, no rename is sent, but the code below still
    // frees its slot.
    if (subUnit != nullptr && box != nullptr && IsRenameable(*subUnit)) {
        // A name of blanks alone is empty after trimming and is dropped, so the sub-unit keeps the
        // name it has.
        const CString name = box->GetText().Trim();
        // Compared trimmed: a generated name may end in a blank, and closing
        // it unedited must not rename the sub-unit.
        if (!name.IsEmpty() && name != subUnit->GetName().Trim())
            m_owner->PostViewCommand(new CRenameSubUnitCommand(*subUnit, name));
    }
    // Removes by the ID kept in the reference, which works even when the sub-unit no longer
    // resolves. Without this OpenBrigadeView would refuse the ID from then on.
    if (CList<CID>* open = m_owner->GetOpenBrigadeViews())
        open->Remove(m_subUnit.GetID());
}

void CBrigadeView::OnSunkShips()
{
    // The button can be pressed after the sub-unit is gone but before Update notices, hence the
    // fresh lookup.
    if (auto* subUnit = m_subUnit.ResolveAs<CSubUnit>())
        m_owner->AddViewUpdateable(std::make_unique<CSunkenShipsView>(*m_owner, *subUnit));
}

void CBrigadeView::AddAdjusterRows(std::vector<CBrigadeRowText>& rows, const CString& prefix,
                                   const CUnitAdjuster& adjuster)
{
    // Attack, defence and movement are fractions and are multiplied by 100; attrition is written
    // as it stands, though it gets a percent sign too.
    const struct
    {
        CFixedPoint value;
        const char* key;
        bool percentage;
    } parts[] = {{adjuster.GetAttack(), "UA_ATTACK", true},
                 {adjuster.GetDefence(), "UA_DEFENCE", true},
                 {adjuster.GetMovement(), "UA_MOVEMENT", true},
                 {adjuster.GetAttrition(), "UA_ATTRITION", false}};
    for (const auto& part : parts) {
        // Zero values give no row, so an adjuster that is zero throughout adds nothing to the
        // list.
        if (part.value == CFixedPoint())
            continue;
        // An attack of 0.15 reads "+15.00%", while an attrition of 1.5 reads "+1.50%".
        const CFixedPoint shown = part.percentage ? Times100(part.value) : part.value;
        // Only the plus has to be added, as a negative number brings its own minus.
        rows.emplace_back(prefix + " " + Text(part.key), CString(part.value > CFixedPoint() ? "+" : "") +
                                                               CString::FromFixedPointDecimals(shown, 2) + "%");
    }
}

// Strength, experience, consumption and equipment are read from the sub-unit itself; the statistic
// tables and the adjusters come from its type.
std::vector<CBrigadeRowText> CBrigadeView::MakeRows(const CSubUnit& subUnit)
{
    const CSubUnitDefinition& type = subUnit.GetDefinition();
    std::vector<CBrigadeRowText> rows;
    // A label with an empty value serves as a heading.
    rows.emplace_back(Text("UNIT_STATS"), CString());
    rows.emplace_back(Text("BV_STRENGTH"), subUnit.GetStrengthText());
    rows.emplace_back(Text("BV_EXPERIENCE"), CString::FromFixedPointDecimals(subUnit.GetExperience(), 1));
    AddStatisticRows(rows, type, kCommonRows);
    rows.emplace_back(Text("SUPPLY_CONSUMPTION"), CString::FromFixedPointDecimals(subUnit.GetSupplyConsumption(false), 2));
    rows.emplace_back(Text("FUEL_CONSUMPTION"), CString::FromFixedPointDecimals(subUnit.GetFuelConsumption(false), 2));
    // The three branch tests are independent of one another, and a type that passes none of them
    // keeps just the common rows.
    if (type.IsRegiment())
        AddStatisticRows(rows, type, kLandRows);
    if (type.IsShip())
        AddStatisticRows(rows, type, kNavalRows);
    if (type.IsAir())
        AddStatisticRows(rows, type, kAirRows);
    // A pair of empty texts makes a blank row between two sections.
    rows.emplace_back(CString(), CString());
    AddTypeAdjusterRows(rows, type);
    rows.emplace_back(CString(), CString());
    rows.emplace_back(Text("UNIT_MODELS"), CString());
    AddEquipmentRows(rows, subUnit);
    return rows;
}

CString CBrigadeView::MakeModelLabel(const CSubUnit& subUnit)
{
    // An empty model name is the sign that there is no model. The bracketed form ends in a line
    // break, which the type's name does not.
    const CString model = GetSubUnitModelName(subUnit);
    if (model.IsEmpty())
        return subUnit.GetDefinition().GetName();
    return CString("(") + kColourNeutral + model + kColourEnd + ")\n";
}

CBrigadeStatsEntry::CBrigadeStatsEntry(TInGameViewOwner& owner, const CString& label, const CString& value)
    : CStandardlistboxItem(owner.GetViewGui(), nullptr, CString("brigade_detail"))
{
    // Both texts are written once; the entry keeps no link to the sub-unit, so it can outlast it.
    SetBoxText(GetWindow(), "label", label);
    SetBoxText(GetWindow(), "value", value);
}

bool OpenBrigadeView(TInGameViewOwner& owner, CSubUnit& subUnit)
{
    CList<CID>* open = owner.GetOpenBrigadeViews();
    // An owner that keeps no list of open views gets no view at all, and the answer is false as
    // well.
    if (open == nullptr || open->Find(subUnit.GetID()) != nullptr)
        return false;
    // The ID goes in before the view is made because the view's constructor already runs Update,
    // which may finish the view and remove the ID. Added afterwards, it would stay in the list and
    // block the sub-unit.
    open->AddTail(subUnit.GetID());
    owner.AddViewUpdateable(std::make_unique<CBrigadeView>(owner, subUnit));
    return true;
}
