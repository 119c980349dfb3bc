/*
 * Stores the single values of script effects, runs the effects of a block one after another and
 * turns the same tree into text for the player. HandleValue keeps a number, a truth value or a
 * country tag, or notes a scope word, when the data is read; Execute and the description methods
 * work from that later, with a scope. Numbers are kept in thousandths, and their sign decides the
 * colour and the gain or loss shown. DescribeEffects starts a description, and GetListDescription
 * and DescribeChildren then call each other down the tree.
 */
#include "source/script/effect.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/text/textdatabase.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/token.h"
#include "source/common/colourmark.h"
#include "source/common/nameorempty.h"
#include "source/config/settings.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/script/eventscope.h"
#include "source/script/trigger.h"

namespace
{

constexpr int kScale = 1000;
// INT_MAX / 1000 is 2147483, so a whole number within plus or minus this bound can be multiplied
// by kScale without overflow.
constexpr int kLargestWhole = INT_MAX / kScale;
// Colour code, comma, colour code and space between the items of a run.
const CString kMergeSeparator = CString(kColourEnd) + "," + kColourNeutral + " ";

// The whole part of a value, kept to what fits 32 bits in thousandths.
int ReadWholePart(const CToken& value)
{
    const int whole = value.GetInt();
    if (whole >= -kLargestWhole && whole <= kLargestWhole)
        return whole;
    const int clamped = whole < 0 ? -kLargestWhole : kLargestWhole;
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << "The effect value " << value.text << " is out of range; "
                                              << clamped << " is used\n";
    return clamped;
}

CInternationalizedText GetEffectText(const CString& key)
{
    return GetText(CSourceLocation(__FILE__, __LINE__), key);
}

// The colour of a stored value by its sign, zero neutral.
CString GetValueColour(int raw)
{
    return GetSignColour(raw > 0 ? 1 : (raw < 0 ? -1 : 0), true);
}

// The absolute value of thousandths with two decimals, rounded half up.
CString FormatHundredths(int raw)
{
    // Widening first keeps the magnitude of INT_MIN representable. Adding 5 before dividing by 10
    // does the rounding: 1234 gives 123 and "1.23", 1235 gives 124 and "1.24". The sign is lost
    // here, so the caller has to show it through the colour and the direction.
    const long long hundredths = (std::llabs(static_cast<long long>(raw)) + 5) / 10;
    const long long cents = hundredths % 100;
    // Cents below ten need the extra zero: a raw 50 is 5 cents and must read "0.05", not "0.5".
    return CString::FromInt(static_cast<int>(hundredths / 100)) + "." + (cents < 10 ? "0" : "") +
           CString::FromInt(static_cast<int>(cents));
}

// A factor's change in percent with one decimal: thousandths above 1000
// are exactly tenths of a percent.
CString FormatPercentChange(int raw)
{
    // 1250 gives 250 tenths and "+25.0%", 900 gives -100 and "-10.0%", and exactly 1000 gives
    // "0.0%" with no sign. The subtraction is done in 64 bits because a raw value near INT_MIN
    // would overflow an int.
    const long long tenths = static_cast<long long>(raw) - kScale;
    const long long magnitude = std::llabs(tenths);
    CString text = tenths > 0 ? "+" : (tenths < 0 ? "-" : "");
    return text + CString::FromInt(static_cast<int>(magnitude / 10)) + "." +
           CString::FromInt(static_cast<int>(magnitude % 10)) + "%";
}

CString GetScopeProvinceName(const CEventScope& scope)
{
    const CProvince* province = FindScopeProvince(scope.GetProvince());
    return CString(kColourNeutral) + (NameOrEmpty(province)) + kColourEnd;
}

} // namespace

CString RenderValueText(CInternationalizedText& text, const CEventScope& scope, bool gain)
{
    // Callers must add their own variables, such as VALUE, before this call, because the finished
    // string is built here.
    text.AddText("DIRECTION", GetEffectText(gain ? "GAIN" : "LOSE"));
    text.AddString("WHERE", GetScopeProvinceName(scope));
    return text.GetString(GetSettings()->GetGuiBlock());
}

CFixedPoint ReadClampedFixedPoint(const CToken& value)
{
    // Equality means ReadWholePart changed nothing, and the token's own value is used with its
    // fraction. Otherwise the error is already logged and the bound replaces the whole value:
    // 3000000 becomes a raw 2147483000.
    if (ReadWholePart(value) == value.GetInt())
        return value.GetFixedPoint();
    CFixedPoint clamped;
    clamped.SetRaw(value.GetInt() < 0 ? -kLargestWhole * kScale : kLargestWhole * kScale);
    return clamped;
}

CEffect::~CEffect()
{
    DeleteAll();
}

void CEffect::ReadValue(CTokenReader& reader)
{
    HandleValue(reader.GetValue());
}

bool CEffect::ReadScopeWord(const CToken& value)
{
    // Both flags are set anew on each call, so an ordinary value clears an earlier scope word. The
    // comparison is case-sensitive.
    m_this = std::strcmp(value.text, "this") == 0;
    m_from = !m_this && std::strcmp(value.text, "from") == 0;
    return m_this || m_from;
}

// A block's effects may change any source of the modifier totals: dissent,
// modifiers, ministers, laws, cores, buildings.
void CEffect::Execute(CEventScope& scope, int)
{
    // The children get 0, whatever argument this block was given. The totals are marked stale
    // after the run, so that a total worked out while the children ran does not stay in use.
    RunChildren(scope, 0);
    GetCurrentGameState().SetModifierTotalsStale();
}

void CEffect::RunChildren(CEventScope& scope, int argument)
{
    for (CNode* node = GetHead(); node;) {
        // The next node is fetched before the child runs, so the walk no longer needs the current
        // node afterwards.
        CNode* next = node->next;
        node->value->Execute(scope, argument);
        node = next;
    }
}

CString CEffect::GetListDescription(CEventScope& scope, int depth, const CString& prefix, int index)
{
    const CString indent = GetIndentText(depth);
    const CString own = GetDescription(scope, prefix, index);
    // An own line of one character, such as a lone line break, counts as no text and gets no
    // indent; the children are described all the same.
    CString text = own.GetLength() > 1 ? indent + own : CString();
    return text + DescribeChildren(scope, depth, indent, index);
}

CString CEffect::DescribeChildren(CEventScope& scope, int depth, const CString& indent, int index, int indexStep)
{
    CString text;
    CString pending;
    for (CNode* node = GetHead(); node; node = node->next) {
        CEffect& child = *node->value;
        const CString item = child.GetMergeText(scope);
        // An effect waits in the prefix while its successor has the same keyword id. Three like
        // effects with items A, B and C leave A and B pending, and C writes the one line for all
        // three. The index moves on per described line, not per merged member. Keys that are no
        // keyword can share an id, so a class made from names must return an empty item unless it
        // may merge with a neighbour of another name.
        if (node->next && node->next->value->GetKeywordId() == child.GetKeywordId() && !item.IsEmpty()) {
            pending += item + kMergeSeparator;
            continue;
        }
        text += indent + child.GetListDescription(scope, depth, pending, index);
        pending = CString();
        index += indexStep;
    }
    return text;
}

void CIntEffect::HandleValue(const CToken& value)
{
    // A scope word stores 0, and the flags alone tell it from a real zero.
    m_value = ReadScopeWord(value) ? 0 : ReadWholePart(value) * kScale;
}

CString CIntEffect::GetValueDescription(CEventScope& scope, const CString& key) const
{
    CInternationalizedText text = GetEffectText(key);
    const int whole = std::abs(m_value / kScale);
    text.AddString("VALUE", GetValueColour(m_value) + CString::FromInt(whole) + kColourEnd);
    return RenderValueText(text, scope, m_value >= 0);
}

void CValueEffect::HandleValue(const CToken& value)
{
    m_value = ReadScopeWord(value) ? CFixedPoint() : ReadClampedFixedPoint(value);
}

CString CValueEffect::GetValueDescription(CEventScope& scope, const CString& key) const
{
    CInternationalizedText text = GetEffectText(key);
    // Both forms are set so that the text behind the key can use either: a raw 1100 offers "1.10"
    // as VALUE and "+10.0%" as PERC. Zero counts as a gain.
    const int raw = m_value.GetRaw();
    const CString colour = GetValueColour(raw);
    text.AddString("VALUE", colour + FormatHundredths(raw) + kColourEnd);
    text.AddString("PERC", colour + FormatPercentChange(raw) + kColourEnd);
    return RenderValueText(text, scope, raw >= 0);
}

void CBoolEffect::HandleValue(const CToken& value)
{
    // Called for the flags it sets; the result is not needed, since neither scope word is the
    // keyword for yes.
    ReadScopeWord(value);
    m_value = value.IsType(kKeywordYes);
}

CString CBoolEffect::GetValueDescription(CEventScope& scope, const CString& key) const
{
    CInternationalizedText text = GetEffectText(key);
    return RenderValueText(text, scope, m_value);
}

void CCountryTargetEffect::HandleValue(const CToken& value)
{
    // A scope word names no country yet, so the tag stays null and GetTarget works it out from the
    // scope of each run.
    m_tag = ReadScopeWord(value) ? kNullCountryTag : LookupCountryTag(value.text);
}

CCountryTag CCountryTargetEffect::GetTarget(const CEventScope& scope) const
{
    const CEventScope& origin = scope.GetThisScope();
    if (!IsThisValue() && !IsFromValue())
        return m_tag;
    const CCountryTag& direct = IsThisValue() ? origin.GetOwnCountry() : origin.GetFromCountry();
    if (!direct.IsNull())
        return direct;
    // Reached when the THIS scope has no such country of its own; with no province either, the
    // result is the null tag, which callers must expect.
    const CProvince* province =
        FindScopeProvince(IsThisValue() ? origin.GetProvince() : origin.GetFromProvince());
    return province ? province->GetOwner() : kNullCountryTag;
}

CString DescribeEffects(CEffect& effects, const CEventScope& scope)
{
    // The copy keeps the original's THIS scope, so the words "this" and "from" mean the same as in
    // a run. Its draws start again from the seed, so describing an unchanged scope twice draws the
    // same numbers.
    CEventScope copy(scope);
    copy.ReseedRandom();
    return effects.GetListDescription(copy, 0, CString(), 0);
}
