/*
 * Turns the dated history commands of a province into entries that can be played forward and taken
 * back. ParseCommand tries the fixed keywords first, then the goods, then the building names, and
 * adds a filled entry to the container. Most entries note the province's present state when run
 * forward and put it back when run backward, so a backward run relies on an earlier forward one;
 * core changes do the opposite operation instead. Writing puts out the new value, not the
 * remembered one.
 */
#include "source/map/provincehistory.h"

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/common/datafile.h"
#include "source/common/fieldreading.h"
#include "source/economy/goodspool.h"
#include "source/map/building.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/map/rebeltype.h"

namespace
{

// The keys of the seven goods, by goods index.
constexpr int kGoodsKeys[kGoodsCount] = {kKeywordSupplies, kKeywordFuel,  kKeywordMoney,        kKeywordCrudeOil,
                                         kKeywordMetal,    kKeywordEnergy, kKeywordRareMaterials};

// A result of -1 tells ParseCommand to go on and try the key as a building name.
int GoodOfKey(int key)
{
    for (int good = 0; good < kGoodsCount; ++good) {
        if (kGoodsKeys[good] == key)
            return good;
    }
    return -1;
}

// Drops the fraction: a province holding 12.7 is remembered as 12, and 12 is what going backward
// hands to the setter.
CFixedPoint WholeUnits(CFixedPoint value)
{
    return CFixedPoint(value.GetTruncated());
}

// Ties a keyword to the getter and setter of its value. The general template stays undefined, so
// using CProvinceValueChange with a key that has no specialization fails to compile.
template <int kKey>
struct CProvinceValue;

template <>
struct CProvinceValue<kKeywordManpower>
{
    static CFixedPoint Get(const CProvince& province) { return province.GetManpower(); }
    static void Set(CProvince& province, CFixedPoint value) { province.SetManpower(value, false); }
};

template <>
struct CProvinceValue<kKeywordLeadership>
{
    static CFixedPoint Get(const CProvince& province) { return province.GetLeadership(); }
    static void Set(CProvince& province, CFixedPoint value) { province.SetLeadership(value, false); }
};

// Reads the base risk, not the effective one, since the base is what the setter replaces.
template <>
struct CProvinceValue<kKeywordRevoltRisk>
{
    static CFixedPoint Get(const CProvince& province) { return province.GetBaseRevoltRisk(); }
    static void Set(CProvince& province, CFixedPoint value) { province.SetRevoltRisk(value, false); }
};

// TEntry is the concrete class because SetNewValue is not declared in the base entries. Value and
// date are set first, so the container receives a complete entry.
template <typename TEntry, typename TValue>
void AddNewEntry(CHistoryContainer& history, TEntry* entry, const CKovDate& date, const TValue& value)
{
    entry->SetNewValue(value);
    entry->SetDate(date);
    history.AddEntry(entry);
}

CFixedPoint ReadFixed(CTokenReader& reader)
{
    CFixedPoint value;
    reader.ReadFixedPoint(value);
    return value;
}

} // namespace

template <int kKey>
void CProvinceValueChange<kKey>::Execute(bool forward)
{
    CProvince& province = *GetProvince();
    if (forward) {
        m_remembered = WholeUnits(CProvinceValue<kKey>::Get(province));
        CProvinceValue<kKey>::Set(province, m_newValue);
    } else {
        CProvinceValue<kKey>::Set(province, m_remembered);
    }
}

template <int kKey>
void CProvinceValueChange<kKey>::WriteFields(CTokenWriter& writer)
{
    writer.WriteFixedPoint(kKey, m_newValue);
}

// The member templates are defined in this source file, so other sources can link only against the
// keys instantiated here. A new key needs its CProvinceValue specialization and a line here.
template class CProvinceValueChange<kKeywordManpower>;
template class CProvinceValueChange<kKeywordLeadership>;
template class CProvinceValueChange<kKeywordRevoltRisk>;

void CPointsChange::Execute(bool forward)
{
    CProvince& province = *GetProvince();
    if (forward) {
        // The province keeps whole points, so a new value of 3.8 sets 3, though WriteFields still
        // writes 3.8.
        m_remembered = CFixedPoint(province.GetVictoryPoints());
        province.SetVictoryPoints(m_newValue.GetTruncated());
    } else {
        province.SetVictoryPoints(m_remembered.GetTruncated());
    }
}

void CPointsChange::WriteFields(CTokenWriter& writer)
{
    writer.WriteFixedPoint(kKeywordPoints, m_newValue);
}

// GetToken is virtual and gives the key of the derived class, so this one writer serves owner,
// controller and both core changes.
void CProvinceTagChange::WriteFields(CTokenWriter& writer)
{
    writer.WriteString(GetToken(), m_newValue.GetLetters());
}

void COwnerChange::Execute(bool forward)
{
    CProvince& province = *GetProvince();
    if (forward) {
        m_remembered = province.GetOwner();
        province.TransferTo(m_newValue, CKovDate(), false, false);
    } else {
        // Backward sets owner and controller in two separate steps, both from the one remembered
        // tag.
        province.SetOwner(m_remembered, CKovDate(), false, false);
        province.SetController(m_remembered, CKovDate(), false, false);
    }
}

void CControllerChange::Execute(bool forward)
{
    CProvince& province = *GetProvince();
    if (!forward) {
        province.SetController(m_remembered, CKovDate(), false, false);
        return;
    }
    m_remembered = province.GetController();
    // An occupied province without an owner is only reported; the controller is set all the same.
    // The null tag is let through quietly, as it clears control.
    if (province.GetOwner().IsNull() && !m_newValue.IsNull())
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << province.GetName() << "has no owner set when "
                                                  << m_newValue.GetLetters() << " is set as controller. \n";
    province.SetController(m_newValue, CKovDate(), false, false);
}

void CAddCoreChange::Execute(bool forward)
{
    if (forward)
        GetProvince()->AddCore(m_newValue, false);
    else
        GetProvince()->RemoveCore(m_newValue, false);
}

void CRemoveCoreChange::Execute(bool forward)
{
    if (forward)
        GetProvince()->RemoveCore(m_newValue, false);
    else
        GetProvince()->AddCore(m_newValue, false);
}

// An index outside the goods table gives kKeywordNone instead of reading past the array.
int CProvinceDataChange::GetToken() const
{
    return m_good >= 0 && m_good < kGoodsCount ? kGoodsKeys[m_good] : kKeywordNone;
}

void CProvinceDataChange::Execute(bool forward)
{
    CProvince& province = *GetProvince();
    // Only the maximum is remembered, and it goes back into both pools: a good at 3 of 5 before
    // the change returns as 5 of 5.
    if (forward)
        m_remembered = province.GetMaxProducing().Get(m_good);
    const CFixedPoint amount = forward ? m_newValue : m_remembered;
    province.GetCurrentProducing().Set(m_good, amount);
    province.GetMaxProducing().Set(m_good, amount);
}

void CProvinceDataChange::WriteFields(CTokenWriter& writer)
{
    writer.WriteFixedPoint(GetToken(), m_newValue);
}

void CBuildingChange::Execute(bool forward)
{
    CProvince& province = *GetProvince();
    if (forward) {
        // A building the province does not have is remembered as size zero. For one it has, the
        // size is taken rather than the level, which damage may have lowered.
        const CProvinceBuilding* building = province.GetProvinceBuilding(m_building);
        m_remembered = building ? building->GetSize() : CFixedPoint();
    }
    province.SetBuildingLevel(m_building, forward ? m_newValue : m_remembered, false);
}

void CBuildingChange::WriteFields(CTokenWriter& writer)
{
    // Written by name rather than by keyword id, to match the lookup by name in ParseBuilding.
    writer.WriteFixedPointNamed(m_building->GetKey(), m_newValue);
}

void CRevoltChange::CRevolt::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordType: {
        CString typeKey;
        reader.ReadString(typeKey);
        // An unknown type is logged and leaves the pointer null; the rest of the block is still
        // read.
        type = GetRebelTypeDataBase().Find(typeKey);
        if (!type)
            LogDataError(reader, "Unknown rebel type " + typeKey);
        return;
    }
    case kKeywordName:
        reader.ReadString(name);
        return;
    case kKeywordLeader:
        reader.ReadString(leader);
        return;
    case kKeywordSize:
        reader.ReadInt(size);
        return;
    default:
        CPersistent::ReadField(reader, key);
    }
}

void CRevoltChange::CRevolt::WriteFields(CTokenWriter& writer)
{
    // Needs a type: CRevoltChange::WriteFields checks for one before it writes this block.
    writer.WriteString(kKeywordType, type->GetKey());
    writer.WriteString(kKeywordName, name);
    writer.WriteString(kKeywordLeader, leader);
    writer.WriteInt(kKeywordSize, size);
}

void CRevoltChange::Execute(bool forward)
{
    CProvince& province = *GetProvince();
    if (!forward) {
        province.SetRevolt(m_rememberedType, m_rememberedSize);
        return;
    }
    m_rememberedType = province.GetRevoltType();
    m_rememberedSize = province.GetRevoltSize();
    // Zero stands for no rebel type, and StartHistoricalRevolt starts nothing when it finds it.
    province.SetRevolt(m_revolt.type ? m_revolt.type->GetKeyId() : 0, m_revolt.size);
}

void CRevoltChange::WriteFields(CTokenWriter& writer)
{
    if (m_revolt.type)
        writer.WriteObject(kKeywordRevolt, m_revolt);
}

void CProvinceHistory::ParseCommand(const CKovDate& date, CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordManpower:
        AddNewEntry(*this, new CManpowerChange(m_province), date, ReadFixed(reader));
        return;
    case kKeywordLeadership:
        AddNewEntry(*this, new CLeadershipChange(m_province), date, ReadFixed(reader));
        return;
    case kKeywordRevoltRisk:
        AddNewEntry(*this, new CRevoltRiskChange(m_province), date, ReadFixed(reader));
        return;
    case kKeywordPoints:
        AddNewEntry(*this, new CPointsChange(m_province), date, ReadFixed(reader));
        return;
    case kKeywordOwner:
        AddNewEntry(*this, new COwnerChange(m_province), date, ParseTag(reader, "for ", " owner-change"));
        return;
    case kKeywordController:
        AddNewEntry(*this, new CControllerChange(m_province), date, ParseTag(reader, "", " for control-change"));
        return;
    case kKeywordAddCore:
        AddNewEntry(*this, new CAddCoreChange(m_province), date, ParseTag(reader, "", " for add-core"));
        return;
    case kKeywordRemoveCore:
        AddNewEntry(*this, new CRemoveCoreChange(m_province), date, ParseTag(reader, "", " for remove-core"));
        return;
    case kKeywordRevolt:
        ParseRevolt(date, reader);
        return;
    default:
        break;
    }
    // The goods keys live in a table and the building names in a database, so neither can be a
    // case of the switch above.
    const int good = GoodOfKey(key);
    if (good >= 0) {
        ParseGoods(date, reader, good);
        return;
    }
    if (ParseBuilding(date, reader))
        return;
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Unknown History Command ==>'" << reader.GetKey().text
                                              << "'<==  for province: " << reader.GetFileName() << "\n";
    // No parser has consumed the value at this point. Skipping it, be it a plain value or a block,
    // lets reading resume at the next key.
    reader.SkipValue();
}

void CProvinceHistory::ParseGoods(const CKovDate& date, CTokenReader& reader, int good)
{
    AddNewEntry(*this, new CProvinceDataChange(m_province, good), date, ReadFixed(reader));
}

void CProvinceHistory::ParseRevolt(const CKovDate& date, CTokenReader& reader)
{
    auto* entry = new CRevoltChange(m_province);
    // The block is read straight into the revolt the entry holds, so there is no value to pass and
    // AddNewEntry does not fit. Only the date remains to be set.
    ReadBlockInto(reader, entry->GetRevolt());
    AddDated(entry, date);
}

bool CProvinceHistory::ParseBuilding(const CKovDate& date, CTokenReader& reader)
{
    // The name is looked up before the value is read. On failure the value is therefore still
    // unread, which ParseCommand relies on when it skips it.
    const CBuilding* building = GetBuildingDataBase().GetBuildingByName(reader.GetKey().text);
    if (!building)
        return false;
    AddNewEntry(*this, new CBuildingChange(m_province, building), date, ReadFixed(reader));
    return true;
}

// "XXX" names no country and is taken without a message.
CCountryTag CProvinceHistory::ParseTag(CTokenReader& reader, const char* before, const char* after) const
{
    CString letters;
    reader.ReadString(letters);
    const CCountryTag tag = LookupCountryTag(letters);
    // The test only decides about the message. In both cases the null tag is returned, and
    // ParseCommand adds its entry with it.
    if (tag.IsNull() && !(letters == "XXX")) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR)
            << "Unknown countrytag " << before << letters << after << " in " << m_province->GetName() << "\n";
    }
    return tag;
}
