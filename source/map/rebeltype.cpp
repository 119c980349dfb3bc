#include "source/map/rebeltype.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"
#include "source/common/localisedtext.h"
#include "source/config/defines.h"
#include "source/economy/ideology.h"
#include "source/units/subunitdatabase.h"
#include "source/units/subunitdefinition.h"

namespace
{

std::unique_ptr<CRebelTypeDataBase> g_rebelTypeDataBase;

// YEARS_UNTIL_BROKEN of the country defines, in whole years.
constexpr int kYearsUntilBroken = 3;

// The word of a value that switches a flag off turns it to 0, any other to 1.
int WordFlag(const CTokenReader& reader, const char* offWord)
{
    return CString(reader.GetValue().text) == offWord ? 0 : 1;
}

bool IsYes(const CTokenReader& reader)
{
    return reader.GetValue().type == kKeywordYes;
}

} // namespace

CRebelType::CRebelType(const CString& key, int keyId)
    : m_keyId(keyId), m_key(key), m_ideology(GetNullIdeology()), m_unit(GetNullSubUnitDefinition()),
      m_defectDelay(GetDefines()->GetCountry(kYearsUntilBroken).GetRaw() / 1000 * 12)
{
}

void CRebelType::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordUnit:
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

CRebelTypeDataBase::~CRebelTypeDataBase()
{
    RemoveAll();
}

void CRebelTypeDataBase::Load(std::unique_ptr<CTokenReader> reader)
{
    RemoveAll();
    while (NextBlockEntry(*reader)) {
        CRebelType* type = new CRebelType(reader->GetKey().text, reader->GetKey().type);
        m_names.Insert(type);
        m_types.Add(type);
        reader->ReadObject(type);
    }
    for (int index = 0; index < m_types.GetSize(); ++index) {
        CLogStream(__FILE__, __LINE__, LOG_SETUP)
            << "Rebel Type #" << index << " tag = " << m_types.GetAt(index)->GetKey() << "\n";
    }
}

void CRebelTypeDataBase::RemoveAll()
{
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
