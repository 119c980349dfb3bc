/*
 * Runs the life of a rebel faction: creation, saving and loading, the rules on where it may go,
 * and its daily upkeep. Armies are kept as ids and resolved to units at each use, so an army that
 * is gone is skipped instead of leaving a stale pointer. OnProvinceTaken adds to the province
 * list; DailyUpdate prunes both lists and sets m_ended when the cause has gone or nothing is left.
 * Nodes can be marked deleted during a walk, so loops test that flag, and RemoveMarked drops the
 * marked ones afterwards.
 */
#include "source/map/rebelfaction.h"

#include "morvanelib/core/random.h"
#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/text/textdatabase.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/app/messagehandler.h"
#include "source/common/localisedtext.h"
#include "source/config/settings.h"
#include "source/country/country.h"
#include "source/economy/government.h"
#include "source/game/gamestate.h"
#include "source/map/area.h"
#include "source/map/province.h"
#include "source/map/rebeltype.h"
#include "source/script/eventscope.h"
#include "source/units/subunit.h"
#include "source/units/unit.h"

namespace
{

// Seeds the scope in which a taken province's siege effect runs.
constexpr int kSiegeScopeSeedSite = 0;

CString LettersOf(const CCountryTag& tag)
{
    return CString(tag.GetLetters());
}

} // namespace

// Type, home and government stay null until ReadField fills them; IsSound then tells whether type
// and home were found.
CRebelFaction::CRebelFaction() : m_country(kNullCountryTag), m_independence(kNullCountryTag),
    m_rebelTag(LookupCountryTag("REB")), m_target(kNullCountryTag)
{
}

// The faction's country is the owner of the home province at this moment, which need not be the
// target. The independence tag has to be chosen before the last two steps: ChooseGovernment reads
// it, and the name may use its adjective.
CRebelFaction::CRebelFaction(const CCountryTag& target, CProvince& home, CRebelType& type)
    : m_type(&type), m_home(&home), m_country(home.GetOwner()), m_independence(kNullCountryTag),
      m_rebelTag(LookupCountryTag("REB")), m_target(target)
{
    if (const CCountry* country = CountryOf(m_country))
        m_government = country->GetGovernment();
    m_independence = type.ChooseIndependenceTag(&home);
    ChooseGovernment();
    m_name = GetLocalisedText(type.GetNameKey());
}

// BeginWalk and RemoveMarked bracket the loop, so a node marked deleted while the units go is
// skipped and then dropped. The provinces return to their owners without effects.
CRebelFaction::~CRebelFaction()
{
    m_armies.BeginWalk();
    for (auto* node = m_armies.GetHead(); node; node = node->next) {
        if (CArmy* army = node->deleted ? nullptr : ResolveArmy(node->value))
            GetCurrentGameState().DeleteUnit(army);
    }
    m_armies.RemoveMarked();
    ReturnProvinces(false);
}

void CRebelFaction::Abandon()
{
    m_armies.RemoveAll();
    m_provinces.RemoveAll();
}

void CRebelFaction::ReturnProvinces(bool applyEffects)
{
    const CKovDate& today = GetCurrentGameState().GetDate();
    // Works on a copy, so that a change to m_provinces while control passes back cannot disturb
    // the loop.
    const CList<int> held = m_provinces;
    for (const auto* node = held.GetHead(); node; node = node->next) {
        if (CProvince* province = GetCurrentGameState().GetProvince(node->value))
            province->SetController(province->GetOwner(), today, applyEffects, false);
    }
}

// The faction of a country whose government may not rule a new country
// frees the independence country's; the valid government that suits the
// type's ideology and the country best wins.
void CRebelFaction::ChooseGovernment()
{
    const CCountry* country = CountryOf(m_country);
    m_government = country ? country->GetGovernment() : nullptr;
    const CCountry* freed = HasIndependence() ? CountryOf(m_independence) : nullptr;
    // This is a fallback: the loop below replaces it as soon as one valid government may rule a
    // new country.
    if (m_government && !m_government->IsValidForNewCountry() && freed)
        m_government = freed->GetGovernment();
    int best = 0;
    const CGovernmentDataBase& governments = GetGovernmentDataBase();
    for (int index = 0; index < governments.GetCount(); ++index) {
        CGovernment* government = governments.GetByIndex(index);
        if (!government->IsValid() || !government->IsValidForNewCountry())
            continue;
        // The country's own government outweighs a matching ideology: 1000 + 50000 = 51000 against
        // 1000 + 30000 = 31000, and both together give 81000. Even a bare 1000 beats the starting
        // 0, so the first candidate to pass the filter is taken until a better one comes.
        int score = 1000;
        if (government->HasEntry(m_type->GetIdeology()))
            score += 30000;
        if (country && government == country->GetGovernment())
            score += 50000;
        // Strictly greater, so on a tie the government earlier in the database stays.
        if (score > best) {
            best = score;
            m_government = government;
        }
    }
    // The home province's owner is the last resort when no candidate passed. If that gives no
    // valid government either, the error is logged and the faction carries on with what it has.
    const CCountry* owner = CountryOf(m_home->GetOwner());
    if ((!m_government || !m_government->IsValid()) && owner)
        m_government = owner->GetGovernment();
    if (!m_government || !m_government->IsValid())
        CLogStream(__FILE__, __LINE__, LOG_ERROR)
            << "Rebel Faction type '" << m_type->GetTitle() << "' in "
            << (country ? country->GetCountryTag().GetName() : CString()) << " could not find a valid Government type.\n";
}

// Type and government are stored by key, countries by their letters, and the home by id, with 0
// for none. Each army gets an entry of its own, while the provinces form one list. The rebel tag
// is not written, as both constructors look it up.
void CRebelFaction::WriteFields(CTokenWriter& writer)
{
    CReferenceObject::WriteFields(writer);
    writer.WriteString(kKeywordType, m_type ? m_type->GetKey() : CString());
    writer.WriteString(kKeywordName, m_name);
    writer.WriteString(kKeywordCountry, LettersOf(m_country));
    writer.WriteString(kKeywordTarget, LettersOf(m_target));
    writer.WriteString(kKeywordIndependence, LettersOf(m_independence));
    // Without a government nothing is written, so that reading keeps none.
    if (m_government && m_government->IsValid())
        writer.WriteString(kKeywordGovernment, m_government->GetKey());
    writer.WriteInt(kKeywordProvince, m_home ? m_home->GetId() : 0);
    for (const auto* node = m_armies.GetHead(); node; node = node->next) {
        if (!node->deleted)
            writer.WriteKeyID(kKeywordArmy, node->value);
    }
    writer.WriteIntList(kKeywordProvinces, m_provinces);
    // A faction that ended after the day's update is deleted by the next
    // one; a loaded game must know it too.
    if (m_ended)
        writer.WriteBool(kKeywordEnd, true);
}

CCountryTag CRebelFaction::ReadTag(CTokenReader& reader)
{
    CString letters;
    reader.ReadString(letters);
    return LookupCountryTag(letters);
}

// Handles one key and its value per call. An army or the province list has to be a block; a value
// of another shape is skipped, which keeps the reader in step with the fields that follow. Unknown
// keys go to the base class.
void CRebelFaction::ReadField(CTokenReader& reader, int key)
{
    const bool block = reader.GetValue().type == kTokenOpenBrace;
    switch (key) {
    case kKeywordType:
        m_type = GetRebelTypeDataBase().Find(reader.GetValue().text);
        return;
    case kKeywordName:
        reader.ReadString(m_name);
        return;
    case kKeywordCountry:
        m_country = ReadTag(reader);
        return;
    case kKeywordTarget:
        m_target = ReadTag(reader);
        return;
    case kKeywordIndependence:
        m_independence = ReadTag(reader);
        return;
    case kKeywordGovernment:
        m_government = GetGovernmentByName(reader.GetValue().text);
        return;
    case kKeywordProvince: {
        int id = 0;
        reader.ReadInt(id);
        // An id of 0 or less means no home, in line with the 0 that WriteFields puts. The lookup
        // goes to the state being read, not to the current one.
        m_home = id > 0 ? GetStateBeingRead().GetProvince(id) : nullptr;
        return;
    }
    case kKeywordArmy:
        if (block)
            m_armies.AddTail(reader.ReadID());
        else
            reader.SkipValue();
        return;
    case kKeywordProvinces:
        if (block)
            reader.ReadIntList(m_provinces);
        else
            reader.SkipValue();
        return;
    case kKeywordEnd:
        reader.ReadBool(m_ended);
        return;
    default:
        CReferenceObject::ReadField(reader, key);
        if (key == kTokenId && !IsCheckingSaveGame())
            SetID(GetID());
    }
}

// An independence faction gives the same answer for every province. Otherwise the province
// decides, and the answer may be the null tag.
CCountryTag CRebelFaction::GetScriptCountry(const CProvince* province) const
{
    return HasIndependence() ? m_independence : GetDefectionTarget(province);
}

// The null id is turned away before the lookup. The cast gives null for an object of another
// class, which matters because armies and regiments share the factions' id type.
CRebelFaction* FindRebelFactionById(const CID& id)
{
    return id == CID() ? nullptr : dynamic_cast<CRebelFaction*>(LookupPersistentObject(id));
}

// COUNTRY is supplied for every text, INDEP and EVIL only when their tag is not the null one,
// whose index is 0.
CString CRebelFaction::GetLocalisedText(const CString& key) const
{
    CInternationalizedText text = GetText(CSourceLocation(__FILE__, __LINE__), key);
    text.AddString("COUNTRY", m_country.GetAdjective());
    if (HasIndependence())
        text.AddString("INDEP", m_independence.GetAdjective());
    if (m_target.GetIndex() != 0)
        text.AddString("EVIL", m_target.GetAdjective());
    return text.GetString(GetSettings()->GetGuiBlock());
}

CString CRebelFaction::GetDescription() const
{
    return m_type ? GetLocalisedText(m_type->GetDescKey()) : CString();
}

CString CRebelFaction::GetArmyName() const
{
    return m_type ? GetLocalisedText(m_type->GetArmyKey()) : CString();
}

// An index without a country counts as not hostile.
bool CRebelFaction::IsHostileTo(int countryIndex) const
{
    const CCountry* country = GetCurrentGameState().GetCountryByIndex(countryIndex);
    return country && country->IsEnemy(m_target);
}

// Two bars apply. A type of area 0 stays in provinces owned by the faction's own country. Any type
// is kept out where both the owner and the controller are at war with the target; an enemy's
// province controlled by a country at peace with the target stays open.
bool CRebelFaction::CanEnter(const CProvince& province) const
{
    if (m_type && m_type->GetArea() == 0 && province.GetOwner().GetIndex() != m_country.GetIndex())
        return false;
    const CCountry* owner = CountryOf(province.GetOwner());
    return !(owner && owner->IsEnemy(m_target) && IsHostileTo(province.GetController().GetIndex()));
}

// The refusals come first, so a core does not help a capital or a province the rebels may not
// enter. After that a core of the freed country is enough whatever the type's defection value;
// without such a core only the value 1 will do.
bool CRebelFaction::IsBreakawayProvince(const CProvince& province) const
{
    const CCountry* owner = CountryOf(province.GetOwner());
    if (owner && owner->GetTrueCapital() == province.GetId())
        return false;
    if (!CanEnter(province))
        return false;
    for (const auto* node = province.GetCores().GetHead(); node; node = node->next) {
        if (HasIndependence() && node->value.GetIndex() == m_independence.GetIndex())
            return true;
    }
    return m_type && m_type->GetDefection() == 1;
}

// Index 0 walks the provinces on the faction's list. Another index walks all that country owns,
// whether rebels hold it or not, and gives nothing without a home that has an owner area. Results
// are appended, so the caller passes an empty vector.
void CRebelFaction::CollectBreakawayProvinces(std::vector<CProvince*>& provinces, int countryIndex) const
{
    CCurrentGameState& state = GetCurrentGameState();
    if (countryIndex == 0) {
        for (const auto* node = m_provinces.GetHead(); node; node = node->next) {
            CProvince* province = node->deleted ? nullptr : state.GetProvince(node->value);
            if (province && IsBreakawayProvince(*province))
                provinces.push_back(province);
        }
        return;
    }
    const CCountry* country = state.GetCountryByIndex(countryIndex);
    const COwnerArea* home = m_home ? m_home->GetOwnerArea() : nullptr;
    if (!country || !home)
        return;
    for (const auto* node = country->GetOwnedProvinces().GetHead(); node; node = node->next) {
        CProvince* province = state.GetProvince(node->value);
        const COwnerArea* area = province ? province->GetOwnerArea() : nullptr;
        if (area && (area == home || area->GetNeighbourCount(home) > 0) && IsBreakawayProvince(*province))
            provinces.push_back(province);
    }
}

// An id can name an object that is no unit, or a unit that is no army; both give null, and callers
// have to test for it.
CArmy* CRebelFaction::ResolveArmy(const CID& id) const
{
    auto* unit = dynamic_cast<CUnit*>(LookupPersistentObject(id));
    return unit ? unit->AsArmy() : nullptr;
}

// The list is tried first, as it needs no unit resolved. The armies are asked too, because one may
// stand in a province that is not on the list.
bool CRebelFaction::HoldsProvince(int provinceId) const
{
    if (m_provinces.Contains(provinceId))
        return true;
    std::vector<CArmy*> armies;
    CollectArmyUnits(armies);
    for (const CArmy* army : armies) {
        if (army->GetLocation() == provinceId)
            return true;
    }
    return false;
}

// Appends to the vector. Ids whose army is gone are passed over but stay in m_armies until
// DropLostArmies runs.
void CRebelFaction::CollectArmyUnits(std::vector<CArmy*>& armies) const
{
    for (const auto* node = m_armies.GetHead(); node; node = node->next) {
        if (CArmy* army = node->deleted ? nullptr : ResolveArmy(node->value))
            armies.push_back(army);
    }
}

// Sees this faction's existing armies only, as does HasRegimentNamed; the same name in another
// faction does not count.
bool CRebelFaction::HasArmyNamed(const CString& name) const
{
    std::vector<CArmy*> armies;
    CollectArmyUnits(armies);
    for (const CArmy* army : armies) {
        if (army->GetName() == name)
            return true;
    }
    return false;
}

bool CRebelFaction::HasRegimentNamed(const CString& name) const
{
    std::vector<CArmy*> armies;
    CollectArmyUnits(armies);
    for (const CArmy* army : armies) {
        for (const auto* node = army->GetSubUnitList().GetHead(); node; node = node->next) {
            if (node->value->GetName() == name)
                return true;
        }
    }
    return false;
}

// Takes just the id off the list and leaves the unit alive, so that DefectProvince can hand it to
// another country.
void CRebelFaction::RemoveArmy(const CUnit& unit)
{
    m_armies.Remove(unit.GetID());
}

// The scope carries the faction and the province for the type's condition and effect. The province
// is listed even when the siege condition fails, and it is added last, so the effect runs before
// this call has listed it.
void CRebelFaction::OnProvinceTaken(int provinceId)
{
    CProvince* province = GetCurrentGameState().GetProvince(provinceId);
    if (!province || !m_type)
        return;
    CEventScope scope(GetRandomInteger(kSiegeScopeSeedSite));
    scope.SetRebelFaction(GetID());
    scope.SetProvince(provinceId);
    if (m_type->IsSiegeWon(scope)) {
        if (province->GetOwner() == GetCurrentGameState().GetPlayerCountry()) {
            // The text is built before ApplySiegeWonEffect changes anything, and only when the
            // player owns the province.
            const CString effect = m_type->GetSiegeWonEffectText(scope);
            // A text of one character or none counts as empty: no message is shown, but the effect
            // still runs.
            if (effect.GetLength() > 1)
                CMessageHandler::GetInstance().ShowMessageOfType(
                    "REVOLTSIEGE", m_rebelTag, m_rebelTag,
                    {{"MESSENGER", ::GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "MESSAGE_HEAD_MARS")},
                     {"REBELS", m_name},
                     {"EFFECT", effect},
                     {"PROV", province->GetName()}});
        }
        m_type->ApplySiegeWonEffect(scope);
    }
    m_provinces.AddTail(provinceId);
}

// Ids whose unit is gone or no longer the rebels' leave the army list.
void CRebelFaction::DropLostArmies()
{
    m_armies.BeginWalk();
    for (auto* node = m_armies.GetHead(); node; node = node->next) {
        const CArmy* army = node->deleted ? nullptr : ResolveArmy(node->value);
        // Between BeginWalk and RemoveMarked the node is only marked, so node->next can still be
        // followed.
        if (!node->deleted && (!army || !army->GetOwner().IsRebelTag()))
            m_armies.RemoveNode(node);
    }
    m_armies.RemoveMarked();
}

// The end conditions are tested before the lists are touched, so on those early returns the armies
// and provinces are still listed for the destructor to clear away. Only a faction that goes on
// marches its armies.
void CRebelFaction::DailyUpdate()
{
    WithdrawFromBattles();
    const CCountry* country = CountryOf(m_country);
    // A type of area 0 may enter only its own country's provinces, so it ends with that country;
    // other types outlive it.
    if ((!country || !country->Exists()) && m_type && m_type->GetArea() == 0) {
        m_ended = true;
        return;
    }
    const CCountry* freed = HasIndependence() ? CountryOf(m_independence) : nullptr;
    // The goal is met once the freed country exists, however that came about.
    if (freed && freed->Exists()) {
        m_ended = true;
        return;
    }
    CCurrentGameState& state = GetCurrentGameState();
    std::vector<CProvince*> returned;
    m_provinces.BeginWalk();
    for (auto* node = m_provinces.GetHead(); node; node = node->next) {
        CProvince* province = node->deleted ? nullptr : state.GetProvince(node->value);
        if (node->deleted)
            continue;
        // A province leaves the list when it cannot be found, when rebels no longer control it, or
        // when it has no owner, which is index 0.
        if (!province || !province->GetController().IsRebelTag() || province->GetOwner().GetIndex() == 0) {
            m_provinces.RemoveNode(node);
            continue;
        }
        const CCountry* owner = CountryOf(province->GetOwner());
        // An owner at war with the target shares the rebels' enemy and gets its province back.
        // Such provinces are gathered here and returned after RemoveMarked, so control does not
        // change in the middle of the walk.
        if (owner && owner->IsEnemy(m_target))
            returned.push_back(province);
    }
    m_provinces.RemoveMarked();
    for (CProvince* province : returned)
        province->SetController(province->GetOwner(), state.GetDate(), true, false);
    RebuildAreaGroups();
    DropLostArmies();
    // One remaining army or one listed province is enough to keep the faction going.
    if (m_armies.IsEmpty() && m_provinces.IsEmpty()) {
        m_ended = true;
        return;
    }
    MoveArmies();
}
