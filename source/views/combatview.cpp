/*
 * Shows one battle in a window and keeps that window in step with it. Build creates the window
 * with two side windows, whose layout depends on the combat kind, and fills them once; Refresh
 * then repeats the same fill functions. A list keeps its rows while they still match the battle,
 * so they are only refreshed in place, and is rebuilt as a whole otherwise. Tooltips run the other
 * way, from a widget to the row or leader that owns it. Build can end without a window, and
 * CloseIfShowing drops both window and battle, so the public functions check for null first.
 */
#include "source/views/combatview.h"

#include <cstdlib>
#include <vector>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/graphics/graphicalobject.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/icontype.h"
#include "morvanelib/gui/windowtype.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/sound.h"
#include "source/app/kovgui.h"
#include "source/combat/battlemodifier.h"
#include "source/combat/combat.h"
#include "source/combat/combatevent.h"
#include "source/combat/landcombat.h"
#include "source/common/localisedtext.h"
#include "source/economy/goodspool.h"
#include "source/map/building.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/map/terrain.h"
#include "source/units/leader.h"
#include "source/units/order.h"
#include "source/units/subunit.h"
#include "source/units/unit.h"
#include "source/units/unitlist.h"
#include "source/views/combatoptions.h"
#include "source/views/combatviewwidgets.h"
#include "source/views/ingameviewowner.h"
#include "source/views/skinsprite.h"

namespace
{

constexpr char kAttacker[] = "attacker";
constexpr char kDefender[] = "defender";

// A row of "combat_modifiers": the icon of one battle modifier kind.
class CCombatModifierRow : public CStandardlistboxItem
{
public:
    CCombatModifierRow(CGui* gui, int kind) : CStandardlistboxItem(gui, nullptr, CString("combat_modifier")), m_kind(kind)
    {
        // The name lookup needs only the kind, so the other two members of the modifier stay
        // empty. The name completes the sprite's name after "CMOD_".
        if (CIcon* icon = FindIcon(GetWindow(), "combat_mod_icon"))
            icon->SetSprite(CString("CMOD_") + SBattleModifier{kind, {}, {}}.GetName());
    }

    int GetKind() const { return m_kind; }

private:
    // Kept so that GetRowTooltip can ask for the description of the row's kind later.
    int m_kind;
};

CString Text(const char* key)
{
    // The location is that of this helper, whichever function asked for the key. Labels with
    // arguments build their own location instead.
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
}

CString Whole(int value)
{
    return CString::FromInt(value);
}

// Passes a null window on as a null list, so the result of GetSideWindow can be handed in
// unchecked.
CGuiListbox* FindListbox(const CFixedWindow* window, const char* name)
{
    return window ? window->GetListbox(name) : nullptr;
}

int RowCount(const CFixedWindow* window, const char* name)
{
    const CGuiListbox* listbox = FindListbox(window, name);
    // A missing list counts as zero rows, so IsSideEmpty cannot tell it from an empty one.
    return listbox ? listbox->GetRowCount() : 0;
}

// The fill functions compare this count with the number of rows, so it has to agree with the
// number of visits ForEachSubUnit makes.
int CountSubUnits(const CCombatant& side)
{
    return CUnitList(side.GetUnits()).GetSubUnitCount();
}

// Each row in order passes the test.
template <typename TRow, typename TTest>
bool AllRowsPass(const CGuiListbox& listbox, TTest test)
{
    // Stops at the first row that fails. The tests also refresh the row they are given, so earlier
    // rows may already be refreshed when the answer is false; the rebuild that follows replaces
    // them anyway. An empty list passes.
    for (const auto* node = listbox.GetRows().GetHead(); node; node = node->next) {
        // A row of another type gives null here and fails the test, which leads to a rebuild.
        auto* row = dynamic_cast<TRow*>(node->value);
        if (row == nullptr || !test(*row))
            return false;
    }
    return true;
}

void ReplaceRows(CGuiListbox& listbox, const CList<CStandardlistboxItem*>& rows)
{
    // The old rows must go first, or the new ones would be added below them. The callers create
    // the new rows with new and keep no pointer to them afterwards.
    listbox.DeleteAll();
    listbox.AddItems(rows);
}

// The unit of each sub-unit of the side, in list order.
template <typename TVisit>
void ForEachSubUnit(const CCombatant& side, TVisit visit)
{
    // Rows built from this come out grouped by unit. The visitor must not change either list,
    // because both loops walk the live nodes.
    for (const auto* unit = side.GetUnits().GetHead(); unit; unit = unit->next) {
        for (const auto* sub = unit->value->GetSubUnitList().GetHead(); sub; sub = sub->next)
            visit(*unit->value, *sub->value);
    }
}

bool IsLandSide(const CCombat& combat)
{
    return combat.GetKind() == kCombatLand;
}

} // namespace

CCombatView::CCombatView(CCombat& combat, TInGameViewOwner& owner)
    : m_combat(&combat), m_closeGlue(this, &CCombatView::OnClose), m_owner(&owner)
{
    // Build reads the battle and the owner and registers the close glue, so it can run only after
    // the members are initialised.
    Build();
}

CCombatView::~CCombatView()
{
    // CloseIfShowing sets the pointer to null after its own release, so the window is not released
    // a second time here.
    if (m_window != nullptr)
        m_window->ReleaseWindow();
}

// The order matters: the side windows must exist before FillSides and PlaceSides look them up by
// name.
void CCombatView::Build()
{
    CKovGui* gui = m_owner->GetViewGui();
    m_window = gui ? gui->CreateWindow("combat") : nullptr;
    // Without a window the view still exists, but Refresh returns true at once and does nothing.
    if (m_window == nullptr)
        return;
    const int kind = m_combat->GetKind();
    if (kind == kCombatLand) {
        BuildTerrain();
        AddSideWindow(kAttacker, "combat_side");
        AddSideWindow(kDefender, "combat_side");
    } else if (kind == kCombatNaval) {
        AddSideWindow(kAttacker, "naval_l_combat_side");
        AddSideWindow(kDefender, "naval_r_combat_side");
    } else {
        AddSideWindow(kAttacker, "air_combat_side");
        AddSideWindow(kDefender, "air_combat_side");
    }
    if (TButton* close = m_window->GetButton("closebutton"))
        close->AddObserver(&m_closeGlue);
    m_window->Show();
    // The flag matters only to FillBombingSide, where it forces the list to be built.
    FillSides(true);
    ShowBackgrounds();
    SetBoxText(m_window, "label_battlename", m_combat->GetName());
    PlaceSides();
    // Sounds are drawn only from Refresh, so seeding last is early enough. An early return above
    // skips it, but then Refresh never reaches the sounds either.
    m_random.SeedFromTime();
}

// The province's picture when its file exists, else the terrain's.
void CCombatView::BuildTerrain()
{
    CIcon* icon = FindIcon(m_window, "combat_terrain");
    const CProvince* province = m_combat->GetProvince();
    if (icon == nullptr || province == nullptr)
        return;
    // Province 42, for example, gives "gfx/interface/prov_pictures/provimg_42.dds".
    const CString path = CString("gfx/interface/prov_pictures/provimg_") + Whole(province->GetId()) + ".dds";
    if (ApplySkin(icon, path, CString("GFX_terrainimg_plains"), m_window->IsVisible()))
        return;
    // Reached only when ApplySkin answered false. The terrain's name completes the sprite's name;
    // without a terrain the icon is left alone.
    if (const CTerrain* terrain = m_combat->GetTerrain())
        icon->SetSprite(CString("GFX_terrainimg_") + terrain->GetName());
}

// The layout type differs by combat kind, but the child is always registered under "attacker" or
// "defender". GetSideWindow relies on that, so the code after Build need not know which layout was
// used. If the type cannot be created, no child is added and the fills skip that side.
void CCombatView::AddSideWindow(const char* name, const char* type)
{
    if (CFixedWindow* side = m_window->GetGui()->CreateWindow(type))
        m_window->AddChildWindow(name, side);
}

CFixedWindow* CCombatView::GetSideWindow(bool attacker) const
{
    if (m_window == nullptr)
        return nullptr;
    // Looked up anew on each call instead of being stored. Null also comes back when the child
    // under that name is not a fixed window.
    return dynamic_cast<CFixedWindow*>(m_window->GetWindow(attacker ? kAttacker : kDefender));
}

void CCombatView::ShowBackgrounds()
{
    const int kind = m_combat->GetKind();
    const auto show = [this](const char* name, bool shown) {
        if (CIcon* icon = FindIcon(m_window, name))
            shown ? icon->Show() : icon->Hide();
    };
    // Exactly one of the three backgrounds is shown: the air one takes whatever is neither land
    // nor naval, so bombing gets it too. The terrain picture goes with land only, as BuildTerrain
    // runs only there.
    show("combat_bg", kind == kCombatLand);
    show("combat_naval_bg", kind == kCombatNaval);
    show("combat_air_bg", kind != kCombatLand && kind != kCombatNaval);
    show("combat_terrain", kind == kCombatLand);
}

void CCombatView::BringToFront()
{
    if (m_window != nullptr)
        m_window->RaiseWindow();
}

bool CCombatView::CloseIfShowing(const CCombat& combat)
{
    // The battle is recognised by its address, so a view of another battle is left untouched.
    if (m_combat != &combat)
        return false;
    if (m_window != nullptr)
        m_window->ReleaseWindow();
    // With both pointers null, later calls of Refresh and GetTooltip return early and the
    // destructor has nothing left to release.
    m_window = nullptr;
    m_combat = nullptr;
    return true;
}

bool CCombatView::Refresh()
{
    // Nothing resets m_hidden, so a view that has hidden itself stays hidden. The answer is still
    // true, because false is kept for the close button.
    if (m_window == nullptr || m_combat == nullptr || m_hidden)
        return true;
    CCombat& combat = *m_combat;
    SetIconValue(FindIcon(m_window, "combat_progress"), WholePercent(combat.GetAttackerShare()));
    if (const CCombatEvent* event = combat.GetEvent()) {
        SetBoxText(m_window, "combat_event_name", event->GetName());
        // Shifted by one, so the event with index 0 shows frame 1.
        SetIconValue(FindIcon(m_window, "combat_battle_events_icon"), event->GetIndex() + 1);
    }
    SetBoxText(m_window, "combat_width", CString::FromFixedPointDecimals(combat.GetCombatWidth(), 0));
    RefreshModifiers();
    // This comes before FillSides, so land and air sides are judged by the rows of the previous
    // fill: the window hides one refresh after the last row has gone. On the first refresh those
    // rows come from Build.
    if (IsSideEmpty()) {
        m_hidden = true;
        if (m_window->IsVisible())
            m_window->Hide();
        return true;
    }
    FillSides(false);
    PlaceSides();
    // OnClose only sets the flag; it is reported here. Returning before PlaySounds keeps a closing
    // view from starting another sound.
    if (m_closeRequested)
        return false;
    PlaySounds();
    return true;
}

// Rebuilt whenever the kinds in force change, even when their number stays.
void CCombatView::RefreshModifiers()
{
    CGuiListbox* listbox = FindListbox(m_window, "combat_modifiers");
    if (listbox == nullptr)
        return;
    // One bit for each kind that either side has, so a kind held by both still gets a single row.
    // Kinds 0 and 3 give 1 + 8 = 9. The shift needs the number of kinds to stay within the bits of
    // an unsigned int.
    unsigned int kinds = 0;
    for (int kind = 0; kind < kBattleModifierKindCount; ++kind) {
        if (m_combat->GetAttacker()->HasModifierFlag(kind) || m_combat->GetDefender()->HasModifierFlag(kind))
            kinds |= 1u << kind;
    }
    // The stored mask starts with all bits set, so the first pass normally differs even when no
    // modifier is in force, and the list is then replaced by an empty one.
    if (kinds == m_shownModifiers)
        return;
    m_shownModifiers = kinds;
    CList<CStandardlistboxItem*> rows;
    // Rows follow the order of the kinds, not the order in which the modifiers came into force.
    for (int kind = 0; kind < kBattleModifierKindCount; ++kind) {
        if ((kinds & (1u << kind)) != 0)
            rows.AddTail(new CCombatModifierRow(m_window->GetGui(), kind));
    }
    ReplaceRows(*listbox, rows);
    listbox->Show();
}

// Read from the lists the last fill left.
bool CCombatView::IsSideEmpty() const
{
    const int kind = m_combat->GetKind();
    const CFixedWindow* attacker = GetSideWindow(true);
    const CFixedWindow* defender = GetSideWindow(false);
    // Naval battles are judged by the units themselves, so here the window hides without waiting
    // for another fill.
    if (kind == kCombatNaval)
        return m_combat->GetAttacker()->GetUnits().IsEmpty() || m_combat->GetDefender()->GetUnits().IsEmpty();
    // Only the attacker counts when bombing: the defender's list also holds the targets, and a
    // province may be bombed with no wings defending it.
    if (m_combat->IsBombing())
        return RowCount(attacker, "planes") == 0;
    if (kind == kCombatAir)
        return RowCount(attacker, "planes") == 0 || RowCount(defender, "planes") == 0;
    // A land side counts as empty only when both lists are, so one with nothing but reserves keeps
    // the window open.
    const auto landRows = [](const CFixedWindow* side) {
        return RowCount(side, "committed") + RowCount(side, "reserves");
    };
    return landRows(attacker) == 0 || landRows(defender) == 0;
}

// Each side stands where the layout puts its anchor icon; the icon itself
// reports no position.
void CCombatView::PlaceSides()
{
    for (const bool attacker : {true, false}) {
        CFixedWindow* side = GetSideWindow(attacker);
        // The position is read from the window's type, where the layout defines the anchor. A name
        // missing there, or a child type that is no icon type, leaves the side where it is.
        const auto* anchor = dynamic_cast<const CIconType*>(
            m_window->GetWindowType()->FindChildType(CString(attacker ? "left_pos" : "right_pos")));
        if (side != nullptr && anchor != nullptr)
            side->SetPosition(anchor->GetPosition());
    }
}

// One sound at a time; the next, drawn from the view's own generator,
// starts in the first frame after the last has ended.
void CCombatView::PlaySounds()
{
    CSound* sound = GetSound();
    // An id of -1 means that no sound has been started yet or that the last name was not found;
    // either way a new one is drawn.
    if (sound == nullptr || (m_soundId != -1 && sound->IsSoundPlaying(m_soundId)))
        return;
    const CString name = PickSoundName();
    m_soundId = CSound::FindSound(name, false);
    if (m_soundId != -1) {
        sound->PlaySoundEx(m_soundId, false);
        return;
    }
    // A missing name leaves the id at -1, so a new draw follows in the next frame. The second
    // member is true only for a name just added, which keeps those repeated draws from filling the
    // log.
    if (m_missingSounds.insert(name.GetString()).second)
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Attempting bad sound " << name.GetString() << "\n";
}

CString CCombatView::PickSoundName()
{
    // In C++ the remainder of a negative number is not positive, so the sign is dropped before the
    // modulo. A draw of -8 becomes 8, and 8 % 6 + 1 gives "land_combat_3".
    const int draw = std::abs(m_random.GetInteger());
    switch (m_combat->GetKind()) {
    case kCombatLand:
        return CString("land_combat_") + Whole(draw % 6 + 1);
    case kCombatAir:
        return CString("air_combat_") + Whole(draw % 2 + 1);
    case kCombatNaval:
        return CString("naval_combat_") + Whole(draw % 3 + 1);
    default:
        return CString("bomb_") + Whole(draw % 3 + 1);
    }
}

void CCombatView::FillSides(bool firstFill)
{
    FillSide(*m_combat->GetAttacker(), true, GetSideWindow(true), firstFill);
    FillSide(*m_combat->GetDefender(), false, GetSideWindow(false), firstFill);
}

// Picks the fill by combat kind, with bombing as the remaining case. The commander and the shield
// are common to all kinds and come last.
void CCombatView::FillSide(CCombatant& side, bool isAttacker, CFixedWindow* window, bool firstFill)
{
    if (window == nullptr)
        return;
    const int kind = m_combat->GetKind();
    if (kind == kCombatLand)
        FillLandSide(side, isAttacker, *window);
    else if (kind == kCombatNaval)
        FillNavalSide(side, isAttacker, *window);
    else if (kind == kCombatAir)
        FillAirSide(side, *window);
    else
        FillBombingSide(side, isAttacker, *window, firstFill);
    FillCommander(side, isAttacker, *window);
}

void CCombatView::FillLandSide(CCombatant& side, bool isAttacker, CFixedWindow& window)
{
    // The frontline and the reserves belong to the land type of combatant, so a side of another
    // type leaves labels and lists as they are.
    auto* land = dynamic_cast<CLandCombatant*>(&side);
    if (land == nullptr)
        return;
    const CList<CUnit*>& frontline = land->GetFrontline();
    const CList<CUnit*>& reserves = land->GetReserves();
    // The width is summed over the frontline only; the label for the reserves gives just their
    // number.
    const CString width = CString::FromFixedPointDecimals(CUnitList(frontline).GetTotalCombatWidth(), 0);
    SetInstantText(&window, "committed_label",
                   GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "COMMITED_LABEL",
                                    {{"COUNT", Whole(frontline.GetSize())}, {"WIDTH", width}}));
    SetInstantText(&window, "reserves_label",
                   GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "RESERVES_LABEL", "COUNT",
                                    Whole(reserves.GetSize())));
    FillUnitList(FindListbox(&window, "committed"), isAttacker, frontline);
    FillUnitList(FindListbox(&window, "reserves"), isAttacker, reserves);
}

// Kept while every row's unit lives and is still listed.
void CCombatView::FillUnitList(CGuiListbox* listbox, bool isAttacker, const CList<CUnit*>& units)
{
    if (listbox == nullptr)
        return;
    // The counts are compared first, so the rows are walked only when they agree. With equal
    // counts and no unit twice, finding each row's unit in the list means both hold the same
    // units. The order is not compared, so a mere reordering keeps the rows.
    const bool keep = listbox->GetRowCount() == units.GetSize() &&
                      AllRowsPass<CUnitOption>(*listbox, [&](CUnitOption& row) {
                          CUnit* unit = row.LookUp();
                          // The row can outlast its unit, so the lookup has to be checked before
                          // the row is refreshed.
                          if (unit == nullptr)
                              return false;
                          row.Refresh();
                          return units.Contains(unit);
                      });
    if (keep)
        return;
    CList<CStandardlistboxItem*> rows;
    for (const auto* node = units.GetHead(); node; node = node->next)
        rows.AddTail(new CUnitOption(*node->value, isAttacker, m_window->GetGui()));
    ReplaceRows(*listbox, rows);
}

void CCombatView::FillNavalSide(CCombatant& side, bool isAttacker, CFixedWindow& window)
{
    const int count = CountSubUnits(side);
    SetInstantText(&window, "ships_label",
                   GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "SHIPS_LABEL", "COUNT", Whole(count)));
    CGuiListbox* listbox = FindListbox(&window, "ships");
    if (listbox == nullptr)
        return;
    // There is one row per ship, not per unit, so the row count is compared with the sub-units.
    const bool keep = listbox->GetRowCount() == count && AllRowsPass<CShipOption>(*listbox, [&](CShipOption& row) {
                          const CSubUnit* ship = row.LookUp();
                          if (ship == nullptr)
                              return false;
                          row.Refresh();
                          // The test is on the ship's unit, so a ship that has moved to another
                          // unit of the same side keeps its row.
                          return side.GetUnits().Contains(ship->GetUnit());
                      });
    if (keep)
        return;
    CList<CStandardlistboxItem*> rows;
    ForEachSubUnit(side, [&](CUnit&, CSubUnit& ship) {
        rows.AddTail(new CShipOption(ship, isAttacker, m_window->GetGui()));
    });
    ReplaceRows(*listbox, rows);
}

void CCombatView::FillAirSide(CCombatant& side, CFixedWindow& window)
{
    const int count = CountSubUnits(side);
    SetInstantText(&window, "planes_label",
                   GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "PLANES_LABEL", "COUNT", Whole(count)));
    CGuiListbox* listbox = FindListbox(&window, "planes");
    if (listbox == nullptr)
        return;
    const bool keep = listbox->GetRowCount() == count && AllRowsPass<CWingOption>(*listbox, [&](CWingOption& row) {
                          const CSubUnit* wing = row.LookUpWing();
                          if (wing == nullptr)
                              return false;
                          row.Refresh();
                          return side.GetUnits().Contains(wing->GetUnit());
                      });
    if (keep)
        return;
    CList<CStandardlistboxItem*> rows;
    ForEachSubUnit(side, [&](CUnit& unit, CSubUnit& wing) {
        // The row gets the wing's ID, not a pointer, and LookUpWing answers null once the wing
        // cannot be found. The null building and the two kNoGoods mark a row without a bombing
        // target. The province is where the unit is, while FillBombingSide passes the battle's
        // province.
        rows.AddTail(new CWingOption(wing.GetID(), unit.GetLocationProvince(), nullptr, kNoGoods, kNoGoods,
                                     m_window->GetGui()));
    });
    ReplaceRows(*listbox, rows);
}

// The defender lists what the attackers' mission bombs, above its wings.
void CCombatView::FillBombingSide(CCombatant& side, bool isAttacker, CFixedWindow& window, bool firstFill)
{
    std::vector<SBombingTarget> targets;
    const CList<CUnit*>& attackers = m_combat->GetAttacker()->GetUnits();
    CProvince* province = m_combat->GetProvince();
    // Only the first attacking unit is asked for targets. For the attacker's own side the vector
    // stays empty, so its list holds wings alone.
    if (!isAttacker && !attackers.IsEmpty() && province != nullptr)
        targets = CollectBombingTargets(*attackers.GetHeadData(), *province);
    const int subUnits = CountSubUnits(side);
    // The defender's label is blank because its list mixes targets with wings.
    SetInstantText(&window, "planes_label",
                   isAttacker ? GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "PLANES_LABEL", "COUNT",
                                                 Whole(subUnits))
                              : CString());
    CGuiListbox* listbox = FindListbox(&window, "planes");
    if (listbox == nullptr)
        return;
    // Two targets and three wings, for example, need five rows.
    const int count = subUnits + static_cast<int>(targets.size());
    const bool keep = !firstFill && listbox->GetRowCount() == count &&
                      AllRowsPass<CWingOption>(*listbox, [&](CWingOption& row) {
                          // Rows for targets have no wing to look up, so the row itself has to say
                          // whether it still holds.
                          if (!row.IsStillValid())
                              return false;
                          const CSubUnit* wing = row.LookUpWing();
                          // A null wing is no failure here, unlike in FillAirSide, because the
                          // rows for targets are made with an empty CID. Only a wing that has left
                          // the side forces a rebuild.
                          if (wing != nullptr && !side.GetUnits().Contains(wing->GetUnit()))
                              return false;
                          row.Refresh();
                          return true;
                      });
    if (keep)
        return;
    CList<CStandardlistboxItem*> rows;
    // Targets are added before the wings, which puts them at the top of the list.
    for (const SBombingTarget& target : targets)
        rows.AddTail(new CWingOption(CID(), province, target.building, target.productionGoods, target.poolGoods,
                                     m_window->GetGui()));
    ForEachSubUnit(side, [&](CUnit&, CSubUnit& wing) {
        rows.AddTail(new CWingOption(wing.GetID(), province, nullptr, kNoGoods, kNoGoods, m_window->GetGui()));
    });
    ReplaceRows(*listbox, rows);
}

void CCombatView::FillCommander(const CCombatant& side, bool isAttacker, CFixedWindow& window)
{
    CLeader* commander = side.GetCommander();
    // A commander without a unit is treated like no commander, because the country is taken from
    // the unit's owner.
    const CUnit* commanded = commander ? commander->GetUnit() : nullptr;
    CCountryTag country;
    if (commanded != nullptr) {
        country = commanded->GetOwner();
        // A reference to the pointer, so the assignment below updates the member of the right
        // side. Name and portrait are set only when the commander changes, which spares a portrait
        // lookup on each refresh.
        CLeader*& shown = isAttacker ? m_lastAttackerCommander : m_lastDefenderCommander;
        if (commander != shown) {
            shown = commander;
            SetBoxText(&window, "leader_name", commander->GetName());
            ApplySkin(FindIcon(&window, "leader_photo"),
                      CString("gfx/pictures/portraits/") + commander->GetPicture() + ".tga",
                      CString("GFX_empty_position"), window.IsVisible());
        }
    } else if (!side.GetCountries().IsEmpty()) {
        country = side.GetCountries().GetHeadData();
        SetBoxText(&window, "leader_name", Text("NO_COMMANDER"));
    } else if (const CProvince* province = m_combat->GetProvince()) {
        country = province->GetController();
    }
    const CIcon* shield = FindIcon(&window, "shield");
    // Set on each fill, unlike the portrait, because the country can change while the commander
    // stays the same.
    if (CGraphicalObject* object = shield ? shield->GetGraphicalObject() : nullptr)
        object->SetCountry(country.GetIndex());
}

// Widgets with a fixed name are answered first, then the rows, then the leaders. In the later
// steps an empty text means that nothing matched and the search goes on.
CTextLine CCombatView::GetTooltip(const CGuiObject* widget) const
{
    if (widget == nullptr || m_combat == nullptr)
        return {};
    CTextLine line;
    const CString name = widget->GetName();
    // The name settles the matter: with no event the line stays empty, and rows and leaders are
    // not searched.
    if (name == "combat_battle_events_icon") {
        if (const CCombatEvent* event = m_combat->GetEvent())
            line.text = event->GetTooltip();
        return line;
    }
    if (name == "combat_terrain") {
        if (const CTerrain* terrain = m_combat->GetTerrain())
            line.text = terrain->GetLocalisedName();
        return line;
    }
    if (name == "combat_width") {
        line.text = Text("COMBAT_WIDTH");
        return line;
    }
    line = GetRowTooltip(widget);
    if (!line.text.IsEmpty())
        return line;
    line = GetLeaderTooltip(widget, true);
    if (!line.text.IsEmpty())
        return line;
    return GetLeaderTooltip(widget, false);
}

CTextLine CCombatView::GetRowTooltip(const CGuiObject* widget) const
{
    const auto ask = [widget](const CFixedWindow* side, const char* list, auto tooltip) -> CTextLine {
        const CGuiListbox* listbox = FindListbox(side, list);
        if (listbox == nullptr)
            return {};
        // The first row that owns the widget answers, even if its line is empty. The callbacks
        // cast the row themselves and return an empty line for a row of another type.
        for (const auto* node = listbox->GetRows().GetHead(); node; node = node->next) {
            if (node->value->Owns(widget))
                return tooltip(node->value);
        }
        return {};
    };
    const auto committed = [widget](CStandardlistboxItem* row) {
        auto* option = dynamic_cast<CUnitOption*>(row);
        return option ? option->GetCommittedTooltip(widget) : CTextLine();
    };
    const auto reserve = [](CStandardlistboxItem* row) {
        auto* option = dynamic_cast<CUnitOption*>(row);
        return option ? option->GetReserveTooltip() : CTextLine();
    };
    const auto ship = [widget](CStandardlistboxItem* row) {
        auto* option = dynamic_cast<CShipOption*>(row);
        return option ? option->GetStatisticsTooltip(widget) : CTextLine();
    };
    const auto wing = [widget](CStandardlistboxItem* row) {
        auto* option = dynamic_cast<CWingOption*>(row);
        return option ? option->GetStatisticsTooltip(widget) : CTextLine();
    };
    const auto modifier = [](CStandardlistboxItem* row) {
        auto* option = dynamic_cast<CCombatModifierRow*>(row);
        CTextLine line;
        if (option != nullptr)
            line.text = SBattleModifier{option->GetKind(), {}, {}}.GetDescription();
        return line;
    };
    CTextLine line = ask(m_window, "combat_modifiers", modifier);
    for (const bool attacker : {true, false}) {
        const CFixedWindow* side = GetSideWindow(attacker);
        // Tested at the top of each round, so a text from the modifiers or from the attacker is
        // returned before the defender's lookup could overwrite it.
        if (!line.text.IsEmpty())
            return line;
        if (m_combat->GetKind() == kCombatNaval) {
            line = ask(side, "ships", ship);
        } else if (IsLandSide(*m_combat)) {
            line = ask(side, "committed", committed);
            if (line.text.IsEmpty())
                line = ask(side, "reserves", reserve);
        } else {
            // Air battles and bombing both keep their rows in "planes", so targets get their
            // tooltip here as well.
            line = ask(side, "planes", wing);
        }
    }
    return line;
}

CTextLine CCombatView::GetLeaderTooltip(const CGuiObject* widget, bool attacker) const
{
    const CFixedWindow* side = GetSideWindow(attacker);
    const CCombatant* combatant = attacker ? m_combat->GetAttacker() : m_combat->GetDefender();
    CLeader* commander = combatant ? combatant->GetCommander() : nullptr;
    CTextLine line;
    if (side == nullptr || commander == nullptr)
        return line;
    const CString name = widget->GetName();
    // Both side windows have widgets with these names, so the name alone cannot tell the sides
    // apart. The widget must be the very child found in this side's window.
    if ((name == "leader_name" || name == "leader_photo") && widget == side->FindChild(name))
        line.text = commander->GetTooltip();
    return line;
}

bool CCombatView::OwnsWidget(const CGuiObject* widget) const
{
    if (m_window == nullptr || widget == nullptr)
        return false;
    if (m_window->Owns(widget))
        return true;
    // Lists are asked separately from the window, so a widget inside a row counts even when the
    // window's own test does not reach it.
    if (const CGuiListbox* modifiers = FindListbox(m_window, "combat_modifiers"); modifiers && modifiers->Owns(widget))
        return true;
    for (const bool attacker : {true, false}) {
        const CFixedWindow* side = GetSideWindow(attacker);
        if (side == nullptr)
            continue;
        if (side->Owns(widget))
            return true;
        // All four names are tried whatever the combat kind; a list the layout lacks comes back
        // null and is skipped.
        for (const char* list : {"committed", "reserves", "ships", "planes"}) {
            const CGuiListbox* listbox = FindListbox(side, list);
            if (listbox != nullptr && listbox->Owns(widget))
                return true;
        }
    }
    return false;
}
