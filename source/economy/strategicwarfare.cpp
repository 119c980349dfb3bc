#include "source/economy/strategicwarfare.h"

#include <algorithm>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/text/textdatabase.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/token.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/common/fieldreading.h"
#include "source/config/settings.h"

namespace {

constexpr int kExpiryHours = 168;

const CFixedPoint kImpactCap(2);

CFixedPoint ClampImpact(CFixedPoint impact)
{
    return std::clamp(impact, kImpactCap.Negate(), kImpactCap);
}

// "year.month.day" or "year.month.day.hour", each field a whole number.
bool IsDateText(const CString& text)
{
    int fields = 1;
    bool digitSeen = false;
    for (int index = 0; index < text.GetLength(); ++index) {
        const char c = text.GetAt(index);
        if (c == '.') {
            if (!digitSeen)
                return false;
            ++fields;
            digitSeen = false;
        } else if (c >= '0' && c <= '9') {
            digitSeen = true;
        } else {
            return false;
        }
    }
    return digitSeen && fields >= 3 && fields <= 4;
}

void LogBadEntry(const CTokenReader& reader, const CString& key)
{
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Bad strategic warfare entry '" << key << "' in "
                                              << reader.GetFileName() << ":" << reader.GetLineNumber() << "\n";
}

// The pair's value as a number; a pair of a bad key, or whose value is a
// block or no number, is logged and skipped.
bool ReadNumber(CTokenReader& reader, bool keyIsGood, CFixedPoint& value)
{
    CToken valueToken = reader.GetValue();
    if (keyIsGood && valueToken.type != kTokenOpenBrace && valueToken.ParseFixedPoint(value))
        return true;
    LogBadEntry(reader, CString(reader.GetKey().text));
    reader.SkipValue();
    return false;
}

} // namespace

void CStrategicWarfare::Add(CImpactList& list, const CKovDate& date, CFixedPoint value)
{
    list.entries.AddTail({date, value});
    list.impact = ClampImpact(list.impact + value);
}

void CStrategicWarfare::DailyUpdate(const CKovDate& date)
{
    for (CImpactList* list : {&m_convoy, &m_allies, &m_bombing})
        ExpireList(*list, date);
}

// Entries come in date order, so only the front is looked at.
void CStrategicWarfare::ExpireList(CImpactList& list, const CKovDate& date)
{
    CKovDate cutoff = date;
    cutoff.AddHours(-kExpiryHours);
    while (list.entries.GetSize() > 0 && list.entries.GetHeadData().date < cutoff)
        list.entries.RemoveHead();
}

void CStrategicWarfare::Clear()
{
    for (CImpactList* list : {&m_convoy, &m_allies, &m_bombing}) {
        list->entries.RemoveAll();
        list->impact = CFixedPoint();
    }
}

CFixedPoint CStrategicWarfare::SumList(const CImpactList& list)
{
    CFixedPoint sum;
    for (const auto* node = list.entries.GetHead(); node; node = node->next)
        sum += node->value.value;
    return ClampImpact(sum);
}

void CStrategicWarfare::AfterRead()
{
    for (CImpactList* list : {&m_convoy, &m_allies, &m_bombing})
        list->impact = ClampImpact(list->impact);
}

// GOOD and EVIL count the entries above 0 and the others, GSC and ESC sum
// them, CAP is the cap of an impact.
CString CStrategicWarfare::GetImpactText(const char* key, const CImpactList& list)
{
    int good = 0;
    int evil = 0;
    CFixedPoint goodSum;
    CFixedPoint evilSum;
    for (const auto* node = list.entries.GetHead(); node; node = node->next) {
        const CFixedPoint value = node->value.value;
        if (value > CFixedPoint()) {
            ++good;
            goodSum += value;
        } else {
            ++evil;
            evilSum += value;
        }
    }
    CInternationalizedText text = GetText(CSourceLocation(__FILE__, __LINE__), key);
    text.AddInt("GOOD", good);
    text.AddInt("EVIL", evil);
    text.AddString("GSC", CString::FromFixedPointDecimals(goodSum, 2));
    text.AddString("ESC", CString::FromFixedPointDecimals(evilSum, 2));
    text.AddString("CAP", CString::FromFixedPointDecimals(kImpactCap, 1));
    return text.GetString(GetSettings()->GetGuiBlock());
}

// The impacts keep the values of expired entries, so a save holds them
// where they differ from their lists' sums; saves of games without such
// impacts stay as they were.
void CStrategicWarfare::WriteFields(CTokenWriter& writer)
{
    WriteList(writer, kKeywordAlliance, m_allies);
    WriteList(writer, kKeywordConvoy, m_convoy);
    WriteList(writer, kKeywordGroundBombing, m_bombing);
    if (m_allies.impact == SumList(m_allies) && m_convoy.impact == SumList(m_convoy) &&
        m_bombing.impact == SumList(m_bombing))
        return;
    writer.WriteKey(kKeywordTotal);
    writer.BeginBlock();
    writer.WriteFixedPoint(kKeywordAlliance, m_allies.impact);
    writer.WriteFixedPoint(kKeywordConvoy, m_convoy.impact);
    writer.WriteFixedPoint(kKeywordGroundBombing, m_bombing.impact);
    writer.EndBlock();
}

void CStrategicWarfare::WriteList(CTokenWriter& writer, int key, const CImpactList& list)
{
    writer.WriteKey(key);
    writer.BeginBlock();
    for (const auto* node = list.entries.GetHead(); node; node = node->next)
        writer.WriteQuotedPair(node->value.date.ToString(), CString::FromFixedPointDecimals(node->value.value, 3));
    writer.EndBlock();
}

// A list read sets its impact to its clamped sum; a "total" block, written
// after the lists, then puts back the impacts the saved game had.
void CStrategicWarfare::ReadField(CTokenReader& reader, int key)
{
    const auto listOf = [this](int listKey) -> CImpactList* {
        switch (listKey) {
        case kKeywordAlliance:
            return &m_allies;
        case kKeywordConvoy:
            return &m_convoy;
        case kKeywordGroundBombing:
            return &m_bombing;
        default:
            return nullptr;
        }
    };
    if (CImpactList* list = listOf(key)) {
        ReadList(reader, *list);
        return;
    }
    if (key != kKeywordTotal) {
        reader.SkipValue();
        return;
    }
    // An impact that is no number is logged and left to its list's sum.
    ReadEachField(reader, [&listOf](CTokenReader& impactReader, int impactKey) {
        CImpactList* impactList = listOf(impactKey);
        CFixedPoint impact;
        if (ReadNumber(impactReader, impactList != nullptr, impact))
            impactList->impact = impact;
    });
}

// A key that is no date or a value that is no number is logged and the
// entry skipped.
void CStrategicWarfare::ReadList(CTokenReader& reader, CImpactList& list)
{
    ReadEachField(reader, [&list](CTokenReader& entryReader, int) {
        const CString key(entryReader.GetKey().text);
        CFixedPoint value;
        if (ReadNumber(entryReader, IsDateText(key), value))
            list.entries.AddTail({CKovDate(key), value});
    });
    list.impact = SumList(list);
}
