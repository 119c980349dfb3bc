/*
 * Owns the rebel factions of the game: creates, finds, saves, loads and updates them. All of it
 * works on one list, m_rebelFactions, whose nodes can be marked deleted while a walk is under way,
 * so the searches and the writer skip marked nodes. The daily and monthly runs bracket their loops
 * with BeginWalk and RemoveMarked, and only the daily one deletes factions that have ended.
 */
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/game/idcounters.h"
#include "source/map/province.h"
#include "source/map/rebelfaction.h"
#include "source/map/rebeltype.h"
#include "source/units/unit.h"

void CGameState::WriteRebelFactions(CTokenWriter& writer)
{
    for (const auto* node = m_rebelFactions.GetHead(); node; node = node->next) {
        if (!node->deleted)
            writer.WriteObject(kKeywordRebelFaction, *node->value);
    }
}

// The faction joins the list before it is read, so the list owns it even when its values are
// rejected.
void CGameState::ReadRebelFaction(CTokenReader& reader)
{
    auto* faction = new CRebelFaction();
    m_rebelFactions.AddTail(faction);
    reader.ReadObject(faction);
    if (!faction->IsSound())
        RejectValue(reader, "a rebel faction without a known type or a home province on the map");
}

void CGameState::DiscardRebelFactions()
{
    for (auto* node = m_rebelFactions.GetHead(); node; node = node->next)
        node->value->Abandon();
    m_rebelFactions.DeleteAll();
}

CRebelFaction* CGameState::FindRebelFactionForProvince(const CProvince& province) const
{
    for (const auto* node = m_rebelFactions.GetHead(); node; node = node->next) {
        if (!node->deleted && node->value->HoldsProvince(province.GetId()))
            return node->value;
    }
    return nullptr;
}

CRebelFaction* CGameState::FindRebelFactionOfUnit(const CUnit& unit) const
{
    for (const auto* node = m_rebelFactions.GetHead(); node; node = node->next) {
        if (!node->deleted && node->value->HasArmy(unit.GetID()))
            return node->value;
    }
    return nullptr;
}

// For an independence type the first faction freeing the same country matches. Otherwise the type
// must have area 0 and the faction's country must own the province; the last such faction in the
// list wins.
CRebelFaction* CGameState::FindRebelFaction(const CProvince& province, const CRebelType& type) const
{
    const int freed = type.GetIndependence() != 0 ? type.ChooseIndependenceTag(&province).GetIndex() : 0;
    CRebelFaction* found = nullptr;
    for (const auto* node = m_rebelFactions.GetHead(); node; node = node->next) {
        CRebelFaction* faction = node->value;
        if (node->deleted || faction->GetType() != &type)
            continue;
        if (type.GetIndependence() != 0) {
            if (faction->GetIndependence().GetIndex() == freed)
                return faction;
        } else if (type.GetArea() == 0 && faction->GetCountry().GetIndex() == province.GetOwner().GetIndex()) {
            found = faction;
        }
    }
    return found;
}

CRebelFaction* CGameState::CreateRebelFaction(CProvince& province, CRebelType& type, int size, const CString&)
{
    CRebelType* chosen = &type;
    // An independence type with no country to free here (index 0) gives way to the type the
    // database picks for the province, which may be none.
    if (type.GetIndependence() != 0 && type.ChooseIndependenceTag(&province).GetIndex() == 0)
        chosen = GetRebelTypeDataBase().GetRebelTypeForProvince(province);
    if (!chosen)
        return nullptr;
    auto* faction = new CRebelFaction(province.GetController(), province, *chosen);
    faction->SetID(NewRebelId());
    m_rebelFactions.AddTail(faction);
    // The faction has its id and its place in the list before it rises, so lookups made from then
    // on can find it.
    faction->RiseUp(province, size);
    return faction;
}

void CGameState::RunRebelFactionsDaily()
{
    m_rebelFactions.BeginWalk();
    for (auto* node = m_rebelFactions.GetHead(); node; node = node->next) {
        if (node->deleted)
            continue;
        CRebelFaction* faction = node->value;
        faction->DailyUpdate();
        if (faction->IsEnded()) {
            // The loop still reads this node's next pointer afterwards, so the node has to last
            // until RemoveMarked; its faction is gone at once, which is why value may not be
            // touched on a deleted node.
            m_rebelFactions.RemoveNode(node);
            delete faction;
        }
    }
    m_rebelFactions.RemoveMarked();
}

void CGameState::RunRebelFactionsMonthly()
{
    m_rebelFactions.BeginWalk();
    for (auto* node = m_rebelFactions.GetHead(); node; node = node->next) {
        if (!node->deleted)
            node->value->MonthlyUpdate();
    }
    m_rebelFactions.RemoveMarked();
}
