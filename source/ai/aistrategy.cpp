/*
 * Keeps one country's AI scores in lists sorted highest first, and saves, loads and merges them.
 * An adder turns away the own country or unsuited provinces, changes or inserts the entry at its
 * place, removes it below 1 and trims the list to its bound. Some bounds depend on the
 * personality, so that must be set before entries are added. Country lists pair the list with a
 * hash table over the same nodes, and both must change together. The lists hold raw pointers that
 * the strategy owns and Reset frees.
 */
#include "source/ai/aistrategy.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/common/fieldforms.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/events/decisiondatabase.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/map/theatre.h"
#include "source/script/eventscope.h"
#include "source/units/subunitdatabase.h"
#include "source/units/subunitdefinition.h"

namespace
{

// Scores stop at the 32-bit bounds.
template <class T>
void AddTo(T& entry, int amount)
{
    // The sum is taken in 64 bits, where two ints cannot overflow: 2147483647 plus 10 stays at
    // 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(entry.GetValue()) + amount;
    entry.SetValue(static_cast<int>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX)));
}

// After every entry of a greater or equal score: equal scores stay in the
// order they came.
template <class T>
typename CList<T*>::CNode* InsertSorted(CList<T*>& list, T* entry)
{
    // Walks up from the tail past lower scores only. Into 9, 5, 5, 2 a new 5 goes after the second
    // 5; a score above all others runs off the front and becomes the head.
    auto* node = list.GetTail();
    while (node && node->value->GetValue() < entry->GetValue())
        node = node->prev;
    return node ? list.InsertAfter(entry, node) : list.AddHead(entry);
}

// Moves an entry whose score changed to where InsertSorted would put it,
// the node itself, so that tables holding it stay good: the rest of the
// list is sorted, so the move is a short walk up or down from where it was.
template <class T>
void Reposition(CList<T*>& list, typename CList<T*>::CNode* node)
{
    const int value = node->value->GetValue();
    auto* before = node->prev;
    // With 9, 7, 5, 3 and the 3 raised to 7, the walk passes 5 and stops at 7, giving 9, 7, 7, 5.
    // A null result means the front, so MoveAfter has to take null as the place before the head.
    while (before && before->value->GetValue() < value)
        before = before->prev;
    if (before != node->prev) {
        list.MoveAfter(node, before);
        return;
    }
    // Reached when the score did not rise past a neighbour. With 9, 7, 5, 3 and the 9 lowered to
    // 5, the node goes behind the old 5. If nothing needs to move, after is the node itself, and
    // MoveAfter has to accept that.
    auto* after = node;
    while (after->next && after->next->value->GetValue() >= value)
        after = after->next;
    list.MoveAfter(node, after);
}

// Whether a new entry of the value would only be trimmed again: the list is
// full and it would go last.
template <class T>
bool WouldBeTrimmed(const CList<T*>& list, int value, int bound)
{
    // A bound of 4 with 9, 6, 5, 5 turns away a new 5, as it would sort last, but lets a 6 in, and
    // the last 5 is then trimmed. The test is for equality, so a list longer than its bound goes
    // on to TrimToBound instead.
    return list.GetSize() == bound && list.GetTail() && list.GetTail()->value->GetValue() >= value;
}

// Drops the lowest entries, the newest of equal ones first, beyond the
// bound; the callback forgets each node before it goes.
template <class T, class TForget>
void TrimToBound(CList<T*>& list, int bound, TForget forget)
{
    // A loop, since a bound can fall by more than one: a strategy that stops being militarist may
    // hold 60 conquest provinces and goes down to 40 at its next addition.
    while (list.GetSize() > bound) {
        auto* node = list.GetTail();
        T* last = node->value;
        // Called while node and entry both still exist, because the country table reads the tag
        // through them. The entry is deleted last, once the list has let go of it.
        forget(node);
        list.RemoveTail();
        delete last;
    }
}

template <class T, class TMatch>
typename CList<T*>::CNode* FindNode(const CList<T*>& list, TMatch match)
{
    for (auto* node = list.GetHead(); node; node = node->next) {
        if (match(*node->value))
            return node;
    }
    return nullptr;
}

// The adders' common step for the province lists: an entry found is taken
// out and changed, a new one made; below 1 it goes, else it goes back to
// its place and the bound applies.
template <class T, class TMatch, class TMake>
void AddScore(CList<T*>& list, int amount, int bound, TMatch match, TMake make)
{
    if (amount == 0)
        return;
    if (auto* node = FindNode(list, match)) {
        T* entry = node->value;
        AddTo(*entry, amount);
        if (entry->GetValue() < 1) {
            list.RemoveNode(node);
            delete entry;
            return;
        }
        Reposition(list, node);
    } else {
        // A loss for something not listed is forgotten, so order counts: -5 then 8 leaves 8, but 8
        // then -5 leaves 3. The make callback runs only past this test, so a refused amount
        // allocates nothing.
        if (amount < 1 || WouldBeTrimmed(list, amount, bound))
            return;
        InsertSorted(list, make());
    }
    TrimToBound(list, bound, [](auto*) {});
}

// A value record read from its block; null when the value is no block.
template <class T>
T* ReadRecord(CTokenReader& reader)
{
    if (reader.GetValue().type != kTokenOpenBrace)
        return nullptr;
    auto* record = new T;
    reader.ReadObject(record);
    return record;
}

int PersonalityKeyword(CAIStrategy::AIPersonality personality)
{
    // kUndefined falls to the default with kBalanced, so a strategy saved without a personality
    // loads as balanced.
    switch (personality) {
    case CAIStrategy::kMilitarist:
        return kKeywordMilitary;
    case CAIStrategy::kIndustrialist:
        return kKeywordCapital;
    case CAIStrategy::kDiplomat:
        return kKeywordDiplomacy;
    default:
        return kKeywordBalanced;
    }
}

CAIStrategy::AIPersonality PersonalityOf(int keyword)
{
    switch (keyword) {
    case kKeywordMilitary:
        return CAIStrategy::kMilitarist;
    case kKeywordCapital:
        return CAIStrategy::kIndustrialist;
    case kKeywordDiplomacy:
        return CAIStrategy::kDiplomat;
    default:
        return CAIStrategy::kBalanced;
    }
}


constexpr int kDefendBound = 1000;

} // namespace

void CCountryWarTargetValue::WriteFields(CTokenWriter& writer)
{
    WriteCountryTag(writer, kKeywordId, m_tag);
    writer.WriteFloat(kKeywordValue, m_score);
    if (m_decision)
        writer.WriteString(kKeywordDecision, m_decision->GetKey());
}

void CCountryWarTargetValue::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordId) {
        m_tag = ReadCountryTag(reader);
    } else if (key == kKeywordValue) {
        reader.ReadFloat(m_score);
    } else if (key == kKeywordDecision) {
        CString name;
        reader.ReadString(name);
        m_decision = GetDecisionDataBase().GetDiplomaticDecision(name);
    } else {
        reader.SkipValue();
    }
}

CCountryValueList::CCountryValueList() : m_table(511)
{
}

int CCountryValueList::GetValue(const CCountryTag& tag) const
{
    const CNode* node = m_table.Find(tag);
    return node ? node->value->GetValue() : 0;
}

void CCountryValueList::Add(const CCountryTag& tag, int amount, int bound)
{
    // The own country is turned away here: the adders pass its tag through Checked, which makes it
    // null.
    if (tag.IsNull() || amount == 0)
        return;
    if (CNode* node = m_table.Find(tag)) {
        CCountryValue* entry = node->value;
        AddTo(*entry, amount);
        if (entry->GetValue() < 1) {
            // The table lets go first, as it reads the tag through the node and its entry; the
            // list and the entry follow.
            m_table.RemoveItem(node);
            m_list.RemoveNode(node);
            delete entry;
            return;
        }
        Reposition(m_list, node);
        // Trimmed even though nothing was added, because the bound may have fallen since the last
        // call.
        Trim(bound);
    } else if (amount >= 1 && !WouldBeTrimmed(m_list, amount, bound)) {
        Insert(new CCountryValue(tag, amount), bound);
    }
}

void CCountryValueList::Insert(CCountryValue* entry, int bound)
{
    m_table.Insert(InsertSorted(m_list, entry));
    Trim(bound);
}

void CCountryValueList::Trim(int bound)
{
    TrimToBound(m_list, bound, [this](CNode* node) { m_table.RemoveItem(node); });
}

void CCountryValueList::Clear()
{
    // Emptied before the entries are deleted, since the table's keys are read from them.
    m_table.RemoveAll();
    m_list.DeleteAll();
}

CAIStrategy::CAIStrategy(const CCountryTag& tag) : m_tag(tag)
{
    if (const CDefines* defines = GetDefines())
        m_evaluationDate = defines->GetStartDate();
    // One counter per sub-unit type, sized once here: the sub-unit database must be filled before
    // a strategy is built, or AddSubUnit ignores every type beyond the count.
    for (int index = 0; index < GetSubUnitDataBase().GetCount(); ++index)
        m_wantedSubUnits.Add(0);
}

CAIStrategy::~CAIStrategy()
{
    Reset();
}

CCountry* CAIStrategy::GetCountry() const
{
    return CountryOf(m_tag);
}

void CAIStrategy::Clear(bool full)
{
    m_conquerProv.DeleteAll();
    m_defendProv.DeleteAll();
    m_buildingProv.DeleteAll();
    for (CCountryValueList* list : {&m_threat, &m_antagonize, &m_befriend, &m_protect, &m_rival, &m_vassal,
                                    &m_militaryAccess})
        list->Clear();
    for (int index = 0; index < m_wantedSubUnits.GetSize(); ++index)
        m_wantedSubUnits.SetAt(index, 0);
    if (full) {
        m_theatresDirty = true;
        m_militaryIntel.RemoveAll();
        m_areaTheatres.DeleteAll();
    }
}

void CAIStrategy::Reset()
{
    Clear(true);
    m_warTargets.DeleteAll();
    m_initialized = m_static = m_consolidate = false;
    m_personality = kUndefined;
}

// The country lists in their save order, with the adder of each.
const CAIStrategy::CCountryListField CAIStrategy::kCountryListFields[] = {
    {kKeywordThreat, &CAIStrategy::m_threat, &CAIStrategy::AddThreat},
    {kKeywordAntagonize, &CAIStrategy::m_antagonize, &CAIStrategy::AddAntagonize},
    {kKeywordBefriend, &CAIStrategy::m_befriend, &CAIStrategy::AddBefriend},
    {kKeywordProtect, &CAIStrategy::m_protect, &CAIStrategy::AddProtect},
    {kKeywordRival, &CAIStrategy::m_rival, &CAIStrategy::AddRival},
    {kKeywordVassal, &CAIStrategy::m_vassal, &CAIStrategy::AddVassal},
    {kKeywordMilitaryAccess, &CAIStrategy::m_militaryAccess, &CAIStrategy::AddMilitaryAccess},
};

// Scores add up: a threat of 30 here and 20 in the other becomes 50. This strategy's own bounds
// and ownership tests apply, and its flags, war targets, wanted sub-units, intelligence and
// theatres stay as they are. The other must be a different object, since the adders move nodes
// during the walk.
void CAIStrategy::Merge(const CAIStrategy& other)
{
    for (const auto* node = other.m_conquerProv.GetHead(); node; node = node->next)
        AddConquerProvince(node->value->GetId(), node->value->GetValue());
    for (const auto* node = other.m_defendProv.GetHead(); node; node = node->next)
        AddDefendProvince(node->value->GetId(), node->value->GetValue());
    for (const auto* node = other.m_buildingProv.GetHead(); node; node = node->next)
        AddBuildingProvince(node->value->GetKey(), node->value->GetId(), node->value->GetValue());
    for (const CCountryListField& field : kCountryListFields) {
        for (const auto* node = (other.*field.list).GetList().GetHead(); node; node = node->next)
            (this->*field.add)(node->value->GetTag(), node->value->GetValue());
    }
}

void CAIStrategy::AddConquerProvince(int province, int amount)
{
    // Ownership counts here and control in AddDefendProvince: a foreign province this country
    // occupies can be both a goal to conquer and one to defend, while an own province held by an
    // occupier can be neither.
    const CProvince* target = FindScopeProvince(province);
    if (target == nullptr || target->GetOwner() == m_tag)
        return;
    AddScore(
        m_conquerProv, amount, ConquerBound(), [province](const CProvinceValue& entry) { return entry.GetId() == province; },
        [&] { return new CProvinceValue(province, amount); });
}

void CAIStrategy::AddDefendProvince(int province, int amount)
{
    const CProvince* target = FindScopeProvince(province);
    if (target == nullptr || !(target->GetController() == m_tag))
        return;
    AddScore(
        m_defendProv, amount, kDefendBound, [province](const CProvinceValue& entry) { return entry.GetId() == province; },
        [&] { return new CProvinceValue(province, amount); });
}

void CAIStrategy::AddBuildingProvince(const CString& building, int province, int amount)
{
    if (FindScopeProvince(province) == nullptr)
        return;
    AddScore(
        m_buildingProv, amount, kUnbounded,
        [&](const CStringIntInt& entry) { return entry.GetId() == province && entry.GetKey() == building; },
        [&] { return new CStringIntInt(province, building, amount); });
}

int CAIStrategy::GetMilitaryIntel(int countryIndex) const
{
    return countryIndex >= 0 && countryIndex < m_militaryIntel.GetSize() ? m_militaryIntel.GetAt(countryIndex) : 0;
}

int CAIStrategy::GetWantedSubUnits(const CSubUnitDefinition& type) const
{
    const int index = type.GetIndex();
    return index >= 0 && index < m_wantedSubUnits.GetSize() ? m_wantedSubUnits.GetAt(index) : 0;
}

void CAIStrategy::AddSubUnit(const CSubUnitDefinition& type, int count)
{
    const int index = type.GetIndex();
    if (index >= 0 && index < m_wantedSubUnits.GetSize())
        m_wantedSubUnits.SetAt(index, m_wantedSubUnits.GetAt(index) + count);
}

void CAIStrategy::WriteFields(CTokenWriter& writer)
{
    writer.WriteBool(kKeywordInitialized, m_initialized);
    writer.WriteBool(kKeywordConsolidate, m_consolidate);
    writer.WriteBool(kKeywordStatic, m_static);
    // Written before the lists, because reading applies the bounds as it goes: with the
    // personality still undefined, a diplomat's 14 befriended countries would be cut to 7.
    writer.WriteKeyword(kKeywordPersonality, PersonalityKeyword(m_personality));
    // Written from the head down; reading inserts equal scores behind those already there, so the
    // order is the same after a load.
    for (auto* node = m_conquerProv.GetHead(); node; node = node->next)
        writer.WriteObject(kKeywordConquerProv, *node->value);
    for (auto* node = m_defendProv.GetHead(); node; node = node->next)
        writer.WriteObject(kKeywordDefendProv, *node->value);
    for (auto* node = m_buildingProv.GetHead(); node; node = node->next)
        writer.WriteObject(kKeywordBuildingProv, *node->value);
    for (const CCountryListField& field : kCountryListFields) {
        for (auto* node = (this->*field.list).GetList().GetHead(); node; node = node->next)
            writer.WriteObject(field.key, *node->value);
    }
    writer.WriteIntVector(kKeywordMilitaryIntel, m_militaryIntel);
    // ReadAreaTheatre tests the same condition, so a country without provinces neither writes nor
    // reads theatres.
    if (ControlsProvinces()) {
        for (auto* node = m_areaTheatres.GetHead(); node; node = node->next)
            writer.WriteObject(kKeywordAreaTheatre, *node->value);
    }
    for (auto* node = m_warTargets.GetHead(); node; node = node->next)
        writer.WriteObject(kKeywordWarWith, *node->value);
    // Kept so that a loaded game plans and evaluates when the unbroken one
    // would.
    writer.WriteBool(kKeywordTheatresDirty, m_theatresDirty);
    WriteDate(writer, kKeywordEvaluationDate, m_evaluationDate);
}

void CAIStrategy::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordInitialized:
        reader.ReadBool(m_initialized);
        break;
    case kKeywordConsolidate:
        reader.ReadBool(m_consolidate);
        break;
    case kKeywordStatic:
        reader.ReadBool(m_static);
        break;
    case kKeywordPersonality:
        m_personality = PersonalityOf(reader.GetValue().type);
        break;
    case kKeywordConquerProv:
        ReadProvinceValue(reader, m_conquerProv, ConquerBound());
        break;
    case kKeywordDefendProv:
        ReadProvinceValue(reader, m_defendProv, kDefendBound);
        break;
    case kKeywordBuildingProv:
        ReadBuildingValue(reader);
        break;
    case kKeywordMilitaryIntel:
        m_militaryIntel.RemoveAll();
        reader.ReadIntVectorAppend(m_militaryIntel);
        // Numbers past the country count are cut from the end: 203 of them with 200 countries lose
        // the last three. A shorter array stays short, and GetMilitaryIntel reads the rest as 0.
        while (m_militaryIntel.GetSize() > GetCountryDataBase().GetCount())
            m_militaryIntel.RemoveAt(m_militaryIntel.GetSize() - 1);
        break;
    case kKeywordWarWith:
        ReadWarTarget(reader);
        break;
    case kKeywordAreaTheatre:
        ReadAreaTheatre(reader);
        break;
    case kKeywordTheatresDirty:
        reader.ReadBool(m_theatresDirty);
        break;
    case kKeywordEvaluationDate:
        m_evaluationDate = ReadDate(reader);
        break;
    default:
        if (!ReadCountryValue(reader, key))
            reader.SkipValue();
        break;
    }
}

// An entry is added through its list's adder, which applies the bounds and
// refuses the own country and scores below 1; a second entry for a country
// would add up, so it is dropped.
bool CAIStrategy::ReadCountryValue(CTokenReader& reader, int key)
{
    const auto field = std::find_if(std::begin(kCountryListFields), std::end(kCountryListFields),
                                    [key](const CCountryListField& candidate) { return candidate.key == key; });
    if (field == std::end(kCountryListFields))
        return false;
    // Only a carrier for the tag and score: the adder makes its own entry, and this one is freed
    // on return.
    const std::unique_ptr<CCountryValue> entry(ReadRecord<CCountryValue>(reader));
    if (entry == nullptr)
        return true;
    const CCountryTag& tag = entry->GetTag();
    if (CountryOf(tag) != nullptr && !(this->*field->list).Contains(tag))
        (this->*field->add)(tag, entry->GetValue());
    // True even for a dropped entry: its block has been read already, and false would make
    // ReadField skip a further value.
    return true;
}

void CAIStrategy::ReadProvinceValue(CTokenReader& reader, CList<CProvinceValue*>& list, int bound)
{
    CProvinceValue* entry = ReadRecord<CProvinceValue>(reader);
    if (entry == nullptr)
        return;
    const int id = entry->GetId();
    // Owner and controller are not asked, unlike in the adders, so a saved entry stays even where
    // a new one would be refused. The first entry for a province wins.
    if (entry->GetValue() < 1 || FindScopeProvince(id) == nullptr ||
        FindNode(list, [id](const CProvinceValue& other) { return other.GetId() == id; })) {
        delete entry;
        return;
    }
    InsertSorted(list, entry);
    TrimToBound(list, bound, [](auto*) {});
}

void CAIStrategy::ReadBuildingValue(CTokenReader& reader)
{
    CStringIntInt* entry = ReadRecord<CStringIntInt>(reader);
    if (entry == nullptr)
        return;
    const auto same = [entry](const CStringIntInt& other) {
        return other.GetId() == entry->GetId() && other.GetKey() == entry->GetKey();
    };
    if (entry->GetValue() < 1 || FindScopeProvince(entry->GetId()) == nullptr || FindNode(m_buildingProv, same)) {
        delete entry;
        return;
    }
    InsertSorted(m_buildingProv, entry);
}

void CAIStrategy::ReadWarTarget(CTokenReader& reader)
{
    CCountryWarTargetValue* entry = ReadRecord<CCountryWarTargetValue>(reader);
    if (entry == nullptr)
        return;
    // The own country becomes the null tag and is refused by the next test. The first entry for a
    // country wins, and AddTail keeps the order in which the wars were begun.
    const CCountryTag tag = Checked(entry->GetTag());
    if (tag.IsNull() || CountryOf(tag) == nullptr || IsPreparingWarWith(tag)) {
        delete entry;
        return;
    }
    m_warTargets.AddTail(entry);
}

// A country without provinces plans no theatres: its entries are skipped.
// So is, logged, a theatre of another country or under an id taken already.
// A save only checked leaves the map's provinces and the ids alone.
void CAIStrategy::ReadAreaTheatre(CTokenReader& reader)
{
    // The controlled provinces are counted at this moment of the load, so their controllers must
    // be known before the theatres are read.
    if (IsCheckingSaveGame() || !ControlsProvinces() || reader.GetValue().type != kTokenOpenBrace) {
        reader.SkipValue();
        return;
    }
    auto theatre = std::make_unique<CTheatre>(m_tag);
    reader.ReadObject(theatre.get());
    // Taken after the read and looked up before SetID. The read itself must not register the
    // theatre, or the lookup would find it and refuse it.
    const CID id = theatre->GetID();
    const char* fault = nullptr;
    if (!(theatre->GetCountry() == m_tag))
        fault = "belongs to another country";
    else if (id == CID() || LookupPersistentObject(id) != nullptr)
        fault = "has an id taken already";
    if (fault) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << reader.GetFileName() << " line " << reader.GetLineNumber()
                                                  << ": a theatre of " << m_tag.GetLetters() << " " << fault << "\n";
        return;
    }
    theatre->SetID(id);
    // The list takes over the theatre and frees it in a full Clear; on the fault path above the
    // unique_ptr does.
    m_areaTheatres.AddTail(theatre.release());
}

void CAIStrategy::RelinkTheatreProvinces()
{
    // Visits only the theatres in the list now, so it must run after the last ReadAreaTheatre.
    for (const auto* node = m_areaTheatres.GetHead(); node; node = node->next)
        node->value->AssignToControlledProvinces(m_tag);
}

bool CAIStrategy::ControlsProvinces() const
{
    const CCountry* country = GetCountry();
    return country && country->GetNumberOfControlledProvinces() > 0;
}
