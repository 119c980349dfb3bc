#include "source/map/provincehistory.h"

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/map/province.h"

template <int kKey>
void CProvinceValueChange<kKey>::WriteFields(CTokenWriter& writer)
{
    writer.WriteFixedPoint(kKey, m_newValue);
}

template <int kKey>
void CProvinceTagChange<kKey>::WriteFields(CTokenWriter& writer)
{
    writer.WriteString(kKey, m_newValue.GetLetters());
}

template class CProvinceValueChange<kHistoryManpower>;
template class CProvinceValueChange<kHistoryLeadership>;
template class CProvinceValueChange<kHistoryRevoltRisk>;
template class CProvinceTagChange<kHistoryOwner>;
template class CProvinceTagChange<kHistoryController>;
template class CProvinceTagChange<kHistoryAddCore>;
template class CProvinceTagChange<kHistoryRemoveCore>;

namespace {

template <typename TEntry, typename TValue>
void AddDatedEntry(CHistoryContainer& history, CProvince* province, const CKovDate& date, const TValue& value)
{
    TEntry* entry = new TEntry(province);
    entry->SetNewValue(value);
    entry->SetDate(date);
    history.AddEntry(entry);
}

template <typename TEntry>
void ParseValueEntry(CHistoryContainer& history, CProvince* province, const CKovDate& date, CTokenReader& reader)
{
    CFixedPoint value;
    reader.ReadFixedPoint(value);
    AddDatedEntry<TEntry>(history, province, date, value);
}

} // namespace

void CProvinceHistory::ParseCommand(const CKovDate& date, CTokenReader& reader, int key)
{
    switch (key) {
    case kHistoryManpower:
        ParseValueEntry<CManpowerChange>(*this, m_province, date, reader);
        break;
    case kHistoryLeadership:
        ParseValueEntry<CLeadershipChange>(*this, m_province, date, reader);
        break;
    case kHistoryRevoltRisk:
        ParseValueEntry<CRevoltRiskChange>(*this, m_province, date, reader);
        break;
    case kHistoryOwner:
        AddDatedEntry<COwnerChange>(*this, m_province, date, ParseTag(reader, "for owner-change"));
        break;
    case kHistoryRemoveCore:
        AddDatedEntry<CRemoveCoreChange>(*this, m_province, date, ParseTag(reader, "for remove-core"));
        break;
    case kHistoryController:
        AddDatedEntry<CControllerChange>(*this, m_province, date, ParseTag(reader, "for control-change"));
        break;
    case kHistoryAddCore:
        AddDatedEntry<CAddCoreChange>(*this, m_province, date, ParseTag(reader, "for add-core"));
        break;
    default:
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Unknown History Command ==>'" << reader.GetKey().text
                                                  << "'<==  for province: " << reader.GetFileName() << "\n";
        reader.SkipValue();
        break;
    }
}

// "XXX" names no country and is taken without a message.
CCountryTag CProvinceHistory::ParseTag(CTokenReader& reader, const char* what) const
{
    CString letters;
    reader.ReadString(letters);
    const CCountryTag tag = LookupCountryTag(letters);
    if (tag.IsNull() && !(letters == "XXX")) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR)
            << "Unknown countrytag " << letters << " " << what << " in " << m_province->GetName() << "\n";
    }
    return tag;
}
