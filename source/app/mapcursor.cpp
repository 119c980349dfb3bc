/*
 * Chooses the cursor for the object under the pointer and finds the province the map marks,
 * without changing the game. ChooseTargetCursor sorts the picked object into unit or province and
 * passes it on with a CPlayerRelations made for that one call; navies over a province branch off
 * once more. The first test that matches decides, so the order of the tests is part of the rules.
 */
#include "source/app/mapcursor.h"

#include "morvanelib/core/fixedpoint.h"
#include "source/config/selection.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/units/unit.h"

namespace
{

// Compared with GetSelectableType(), so these must stay equal to the numbers it returns.
constexpr int kArmy = 0;
constexpr int kNavy = 1;
constexpr int kAirWing = 2;
constexpr int kProvinceSelection = 3;

// What the player's country and the pointed-at country are to each other.
class CPlayerRelations
{
public:
    // Keeps a reference, so the tag must outlive this object. The country is looked up once and
    // may be null; then IsPlayer is the only test that can still be true.
    explicit CPlayerRelations(const CCountryTag& player) : m_tag(player), m_country(player.GetCountry()) {}

    bool IsPlayer(const CCountryTag& tag) const { return tag == m_tag; }
    bool IsEnemy(const CCountryTag& tag) const { return m_country != nullptr && m_country->IsEnemy(tag); }
    bool HasAccessFrom(const CCountryTag& tag) const
    {
        const CDiplomacyStatus* relation = RelationWith(tag);
        return relation != nullptr && relation->HasMilitaryAccess();
    }
    // An alliance, military access or a truce.
    bool IsAtPeaceWith(const CCountryTag& tag) const
    {
        const CDiplomacyStatus* relation = RelationWith(tag);
        return relation != nullptr && (relation->HasAlliance() || relation->HasMilitaryAccess() || relation->HasTruce());
    }
    bool MayEnter(const CProvince& province) const
    {
        return m_country != nullptr && m_country->HasAccessToProvince(province);
    }
    const CCountryTag& GetTag() const { return m_tag; }

private:
    // Null for a null tag as well as for a player without a country; callers read null as no
    // agreement.
    const CDiplomacyStatus* RelationWith(const CCountryTag& tag) const
    {
        return m_country != nullptr && !tag.IsNull() ? m_country->GetRelation(tag) : nullptr;
    }

    const CCountryTag& m_tag;
    const CCountry* m_country;
};

// An owned port whose naval base has a size.
bool HasUsablePort(const CProvince& province)
{
    const CProvinceBuilding* base = province.GetNavalBaseBuilding();
    return !province.GetOwner().IsNull() && province.GetPort() != nullptr && base != nullptr &&
           base->GetSize() > CFixedPoint();
}

// Measured from where the panel's first unit stands; without a unit or a location the route counts
// as closed.
bool IsSeaRouteOpen(const CUnit* panelFirst, const CProvince& target, const CCountryTag& player)
{
    const CProvince* start = panelFirst != nullptr ? panelFirst->GetLocationProvince() : nullptr;
    return start != nullptr && start->IsSeaConnectionOpen(player, target);
}

bool HoldsEnemyNavy(const CProvince& province, const CPlayerRelations& relations)
{
    for (const auto* node = province.GetUnits().GetHead(); node; node = node->next) {
        if (node->value->IsNavy() && relations.IsEnemy(node->value->GetOwner()))
            return true;
    }
    return false;
}

// A selection that is not an army starts the loop at null and gives false. One own navy that can
// load the army is enough; those that cannot are passed over.
bool HoldsOwnNavyToBoard(const CProvince& province, const CCountryTag& player, const CSelectable& selected)
{
    const auto* army = dynamic_cast<const CArmy*>(&selected);
    for (const auto* node = army != nullptr ? province.GetUnits().GetHead() : nullptr; node; node = node->next) {
        const auto* navy = dynamic_cast<const CNavy*>(node->value);
        if (navy != nullptr && navy->GetOwner() == player && navy->CanLoadUnit(*army))
            return true;
    }
    return false;
}

int CursorOverUnit(int kind, const CUnit& picked, const CPlayerRelations& relations)
{
    if (relations.IsPlayer(picked.GetOwner()))
        return kSelectedCursor;
    if (relations.IsEnemy(picked.GetOwner())) {
        // A navy fights navies and every other kind fights armies, so an air wing over an enemy
        // navy gets the no-move cursor.
        const bool fightable = kind == kNavy ? picked.IsNavy() : picked.IsArmy();
        return fightable ? kAttackMoveCursor : kNoMoveCursor;
    }
    if (relations.HasAccessFrom(picked.GetOwner()))
        return picked.IsArmy() ? kFriendlyMoveCursor : kNoMoveCursor;
    return kNoMoveCursor;
}

int NavyCursorOverProvince(const CUnit& navy, const CUnit* panelFirst, const CProvince& target,
                           const CPlayerRelations& relations)
{
    // The route starts at the panel's first unit, while CanMoveTo below asks the selected navy;
    // the two may be different units.
    if (!IsSeaRouteOpen(panelFirst, target, relations.GetTag()))
        return kNoMoveCursor;
    if (!target.IsLand())
        return HoldsEnemyNavy(target, relations) ? kAttackMoveCursor : kFriendlyMoveCursor;
    if (!HasUsablePort(target))
        return kNoMoveCursor;
    // A port the player controls is accepted without asking CanMoveTo; any other port depends on
    // it.
    return relations.IsPlayer(target.GetController()) || navy.CanMoveTo(target) ? kFriendlyMoveCursor
                                                                                 : kNoMoveCursor;
}

int CursorOverProvince(const CSelectable& selected, const CUnit* panelFirst, const CProvince& target,
                       const CPlayerRelations& relations)
{
    const int kind = selected.GetSelectableType();
    const auto* unit = dynamic_cast<const CUnit*>(&selected);
    if (kind == kNavy && unit != nullptr)
        return NavyCursorOverProvince(*unit, panelFirst, target, relations);
    const CProvince* location = unit != nullptr ? unit->GetLocationProvince() : nullptr;
    // An army at sea can only go ashore through a usable port that the player may enter. This
    // stands before the controller tests, so an enemy coast without such a port shows no move
    // instead of an attack.
    if (kind == kArmy && location != nullptr && !location->IsLand())
        return HasUsablePort(target) && relations.MayEnter(target) ? kEmbarkCursor : kNoMoveCursor;
    const CCountryTag& controller = target.GetController();
    if (relations.IsPlayer(controller))
        return kFriendlyMoveCursor;
    if (relations.IsEnemy(controller))
        return kAttackMoveCursor;
    if (relations.HasAccessFrom(controller))
        return kFriendlyMoveCursor;
    // Must come before the owner test below, which would show a friendly move for an unowned sea
    // province even with no navy there to board.
    if (kind == kArmy && !target.IsLand())
        return HoldsOwnNavyToBoard(target, relations.GetTag(), selected) ? kEmbarkCursor : kNoMoveCursor;
    // The tests above went by the controller; this last one goes by the owner, and a province
    // without an owner is open to all.
    if (relations.IsAtPeaceWith(target.GetOwner()) || target.GetOwner().IsNull())
        return kFriendlyMoveCursor;
    return kNoMoveCursor;
}

} // namespace

int ChooseTargetCursor(const CSelectable& selected, const CUnit* panelFirst, const CSelectable* picked,
                       const CCountryTag& player)
{
    const int kind = selected.GetSelectableType();
    if (picked == nullptr)
        return kind == kArmy || kind == kNavy || kind == kAirWing ? kSelectedCursor : kNormalCursor;
    const CPlayerRelations relations(player);
    if (const auto* unit = dynamic_cast<const CUnit*>(picked))
        return CursorOverUnit(kind, *unit, relations);
    if (const auto* province = dynamic_cast<const CProvince*>(picked))
        return CursorOverProvince(selected, panelFirst, *province, relations);
    return kSelectedCursor;
}

int MarkedProvinceOf(const CSelection& selection, bool boxSelecting, bool dragging)
{
    // The count is tested before the first object is used, since an empty selection has none to
    // ask.
    if (boxSelecting || dragging || selection.GetCount() != 1)
        return 0;
    const CSelectable* first = selection.GetFirst();
    const auto* province = dynamic_cast<const CProvince*>(first);
    return first->GetSelectableType() == kProvinceSelection && province != nullptr && province->IsSelected()
               ? province->GetId()
               : 0;
}
