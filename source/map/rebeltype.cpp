/*
 * Reads the kinds of rebels from a script file and answers which kind would rise in a province and
 * which country it would set free. Load has to run first, as the database starts out empty. Each
 * type fills itself key by key and keeps the constructor's defaults for whatever the file leaves
 * out. The choice for a province scores the types one after another and asks those that fight for
 * independence whether there is a country to free, passing over them if not. The database owns the
 * types; callers get plain pointers.
 */
#include "source/map/rebeltype.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"
#include "source/common/localisedtext.h"
#include "source/config/defineindex.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/economy/ideology.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/map/rebelfaction.h"
#include "source/script/effect.h"
#include "source/script/eventscope.h"
#include "source/units/subunitdatabase.h"
#include "source/units/subunitdefinition.h"

namespace
{

// Made by the first GetRebelTypeDataBase call. After DestroyRebelTypeDataBase the next such call
// makes a new, empty database, which needs Load again.
std::unique_ptr<CRebelTypeDataBase> g_rebelTypeDataBase;

// YEARS_UNTIL_BROKEN of the country defines, in whole years.

// The word of a value that switches a flag off turns it to 0, any other to 1.
int WordFlag(const CTokenReader& reader, const char* offWord)
{
    return CString(reader.GetValue().text) == offWord ? 0 : 1;
}

// Tests the keyword id of the value, not its text; any value other than that keyword counts as no.
bool IsYes(const CTokenReader& reader)
{
    return reader.GetValue().type == kKeywordYes;
}

} // namespace

// The define is a fixed-point number in thousandths, and the division drops part years before the
// months are counted: a raw 2500 gives 2 years, so 24 months. The defines must be loaded before
// the first type is made.
CRebelType::CRebelType(const CString& key, int keyId)
    : m_keyId(keyId), m_key(key), m_ideology(GetNullIdeology()), m_unit(GetNullSubUnitDefinition()),
      m_defectDelay(GetDefines()->GetCountry(kCountryYearsUntilBroken).GetRaw() / 1000 * 12)
{
}

void CRebelType::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordUnit:
        // An unknown unit name changes nothing: the type keeps the unit it had, at first the null
        // definition. Ideologies are treated the same way.
        if (const CSubUnitDefinition* unit = GetSubUnitDataBase().FindByKey(reader.GetValue().text))
            m_unit = unit;
        return;
    case kKeywordIdeology:
        if (CIdeology* ideology = GetIdeologyDataBase().GetIdeologyByName(reader.GetValue().text))
            m_ideology = ideology;
        return;
    case kKeywordAutoConvert:
        m_autoConvert = IsYes(reader);
        return;
    case kKeywordResilient:
        m_resilient = IsYes(reader);
        return;
    case kKeywordReinforcing:
        m_reinforcing = IsYes(reader);
        return;
    case kKeywordSmart:
        m_smart = IsYes(reader);
        return;
    case kKeywordSpawnChance:
        reader.ReadObject(&m_spawnChance);
        return;
    case kKeywordMovementEvaluation:
        reader.ReadObject(&m_movementEvaluation);
        return;
    case kKeywordSiegeWonTrigger:
        reader.ReadObject(&m_siegeWonTrigger);
        return;
    case kKeywordSiegeWonEffect:
        reader.ReadObject(&m_siegeWonEffect);
        return;
    case kKeywordDemandsEnforcedEffect:
        reader.ReadObject(&m_demandsEnforcedEffect);
        return;
    case kKeywordCanEnforceTrigger:
        reader.ReadObject(&m_canEnforceTrigger);
        return;
    case kKeywordArea:
        m_area = WordFlag(reader, "nation");
        return;
    case kKeywordDefection:
        m_defection = WordFlag(reader, "none");
        return;
    case kKeywordIndependence:
        m_independence = WordFlag(reader, "none");
        return;
    case kKeywordDefectDelay:
        // Taken as months directly, unlike the default, which is converted from years.
        m_defectDelay = CString(reader.GetValue().text).ToInt();
        return;
    default:
        // Skipped whole, so the keys of a block value are not taken for the
        // type's own.
        LogDataError(reader, CString("Unexpected key ") + reader.GetKey().text + " in the rebel type " + m_key);
        reader.SkipValue();
    }
}

CString CRebelType::GetTitle() const
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), m_key + "_title");
}

CFixedPoint CRebelType::EvaluateSpawnChance(CEventScope& scope)
{
    return m_spawnChance.Calculate(scope);
}

CFixedPoint CRebelType::EvaluateMovement(CEventScope& scope)
{
    return m_movementEvaluation.Calculate(scope);
}

// Only describes the effect in the given scope; ApplySiegeWonEffect is what executes it.
CString CRebelType::GetSiegeWonEffectText(const CEventScope& scope)
{
    return DescribeEffects(m_siegeWonEffect, scope);
}

namespace
{

// A candidate of an independence: a country other than the rebels that
// owns no land.
bool IsFreeable(const CCountryTag& tag)
{
    const CCountry* country = CountryOf(tag);
    return !tag.IsRebelTag() && country && !country->Exists();
}

// Tags are compared by index and the first entry stays, so a country that is both a core and has
// its capital nearby is listed once, in its place among the cores.
void AddCandidate(std::vector<CCountryTag>& candidates, const CCountryTag& tag)
{
    for (const CCountryTag& listed : candidates) {
        if (listed.GetIndex() == tag.GetIndex())
            return;
    }
    candidates.push_back(tag);
}

} // namespace

// Cores first, then countries whose capital is the province or beside it;
// being a core and being the capital weigh, the first best wins.
CCountryTag CRebelType::ChooseIndependenceTag(const CProvince* province) const
{
    if (!province || !province->GetOwnerArea() || m_independence == 0)
        return kNullCountryTag;
    std::vector<CCountryTag> candidates;
    for (const auto* node = province->GetCores().GetHead(); node; node = node->next) {
        if (IsFreeable(node->value))
            AddCandidate(candidates, node->value);
    }
    const CCurrentGameState& state = GetCurrentGameState();
    const CProvinceTemplate* shape = province->GetTemplate();
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        const CCountry* country = state.GetCountryByIndex(index);
        if (!country || !IsFreeable(country->GetCountryTag()))
            continue;
        const int capital = country->GetHistoricalCapital();
        // The test against 0 keeps countries without a historical capital from being looked up as
        // neighbours.
        if (capital == province->GetId() || (shape && capital != 0 && shape->IsAdjacentTo(capital)))
            AddCandidate(candidates, country->GetCountryTag());
    }
    CCountryTag chosen = kNullCountryTag;
    CFixedPoint best;
    for (const CCountryTag& candidate : candidates) {
        // A capital beside the province scores 1, a core 201, a capital in the province 301, and
        // both together 501. A country with its capital here thus beats one that only has a core.
        // Equal scores keep the earlier candidate.
        CFixedPoint score = CFixedPoint(1);
        if (province->IsCore(candidate))
            score += CFixedPoint(200);
        // CountryOf cannot give null here, since IsFreeable let only existing country objects into
        // the list.
        if (CountryOf(candidate)->GetHistoricalCapital() == province->GetId())
            score += CFixedPoint(300);
        if (chosen.GetIndex() == 0 || score > best) {
            chosen = candidate;
            best = score;
        }
    }
    return chosen;
}

CRebelTypeDataBase::~CRebelTypeDataBase()
{
    RemoveAll();
}

void CRebelTypeDataBase::Load(std::unique_ptr<CTokenReader> reader)
{
    // Every type of an earlier load is deleted here, so pointers to them must not be kept across a
    // second Load.
    RemoveAll();
    while (NextBlockEntry(*reader)) {
        CRebelType* type = new CRebelType(reader->GetKey().text, reader->GetKey().type);
        // The table finds a type by its key, which the constructor has already set, so the type
        // can be entered before its block is read. Adding to m_types in the same pass gives each
        // type its file position as index.
        m_names.Insert(type);
        m_types.Add(type);
        reader->ReadObject(type);
    }
    for (int index = 0; index < m_types.GetSize(); ++index) {
        CLogStream(__FILE__, __LINE__, LOG_SETUP)
            << "Rebel Type #" << index << " tag = " << m_types.GetAt(index)->GetKey() << "\n";
    }
}

CRebelType* CRebelTypeDataBase::FindByKeyId(int keyId) const
{
    for (CRebelType* type : m_types) {
        if (type->GetKeyId() == keyId)
            return type;
    }
    return nullptr;
}

CRebelType* CRebelTypeDataBase::GetRebelTypeForProvince(const CProvince& province) const
{
    CCurrentGameState& state = GetCurrentGameState();
    // A province already in rebel hands keeps to the type of the faction found for it, without any
    // scoring. If no faction is found, the types are scored as for any other province.
    if (province.GetController().IsRebelTag()) {
        if (const CRebelFaction* faction = state.FindRebelFactionForProvince(province))
            return faction->GetType();
    }
    CEventScope scope(0);
    scope.SetCountry(province.GetOwner());
    scope.SetProvince(province.GetId());
    CFixedPoint best;
    CRebelType* chosen = nullptr;
    for (CRebelType* type : m_types) {
        // Skipped before scoring, so an independence type with nobody to free cannot win, however
        // high its spawn chance.
        if (type->GetIndependence() != 0 && type->ChooseIndependenceTag(&province).GetIndex() == 0)
            continue;
        const CFixedPoint score = type->EvaluateSpawnChance(scope);
        if (score > best) {
            best = score;
            chosen = type;
        }
    }
    return chosen;
}

void CRebelTypeDataBase::RemoveAll()
{
    // The table is emptied first because it points at the same objects. Only m_types is used to
    // delete them, so each type is freed once.
    m_names.RemoveAll();
    for (CRebelType* type : m_types)
        delete type;
    m_types.RemoveAll();
}

CRebelTypeDataBase& GetRebelTypeDataBase()
{
    if (!g_rebelTypeDataBase)
        g_rebelTypeDataBase = std::make_unique<CRebelTypeDataBase>();
    return *g_rebelTypeDataBase;
}

void DestroyRebelTypeDataBase()
{
    g_rebelTypeDataBase.reset();
}
