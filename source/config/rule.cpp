/*
 * Keeps the definitions of the rules and the sets of switches that point to them. RegisterRules
 * fills the registry from a fixed table, and a set built afterwards links its switches to those
 * definitions by index. Registration therefore has to come before the first set, and DestroyRules
 * after the last use of one. Sets are filled by keyword, combined by merging, and turned into
 * localised text.
 */
#include "source/config/rule.h"

#include "morvanelib/core/array.h"
#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/breakdown.h"
#include "source/common/colourmark.h"
#include "source/common/datafile.h"
#include "source/common/localisedtext.h"

namespace {

// The position of a row becomes the index of its definition, so the rows must keep the order of
// ERuleType.
struct CRuleRow
{
    const char* displayKey;
    int keywordToken;
};

// In index order.
constexpr CRuleRow kRuleRows[kRuleTypeCount] = {
    {"NONE", kKeywordNone},
    {"RULE_LIMITED_WAR", kKeywordLimitedWar},
    {"RULE_ALLIANCE_GUARANTEE", kKeywordAllienceWideGuarantee},
    {"RULE_FREE_RESOURCE_GIFTS", kKeywordFreeResourceGifts},
};

// Owns the rules it holds: a program leaving by exit() without DestroyRules
// frees them with the registry.
struct CRuleRegistry
{
    CArray<CRuleDefinition*> rules;
    ~CRuleRegistry()
    {
        for (CRuleDefinition* definition : rules)
            delete definition;
    }
};

CArray<CRuleDefinition*>& GetRegistry()
{
    static CRuleRegistry registry;
    return registry.rules;
}

} // namespace

CRuleDefinition::CRuleDefinition(const char* displayKey, int keywordToken, int index,
                                 bool positiveIsGood)
    : m_displayKey(displayKey),
      m_keywordToken(keywordToken),
      m_index(index),
      m_positiveIsGood(positiveIsGood)
{
}

CString CRuleDefinition::GetLocalisedName() const
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), m_displayKey);
}

CString CRuleDefinition::GetStateText(bool on) const
{
    const CString state = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), on ? "YES" : "NO");
    // On counts as 1 and off as -1, so the colour follows from the sign and from whether a
    // positive value is good for this rule.
    return GetSignColour(on ? 1 : -1, m_positiveIsGood) + state + kColourEnd;
}

CNullRule::CNullRule() : CRuleDefinition("NONE", kKeywordNone, 0, false)
{
}

void RegisterRules()
{
    CArray<CRuleDefinition*>& registry = GetRegistry();
    if (registry.GetSize() > 0)
        return;
    for (int index = 0; index < kRuleTypeCount; ++index)
        registry.Add(new CRuleDefinition(kRuleRows[index].displayKey,
                                         kRuleRows[index].keywordToken, index, true));
}

void DestroyRules()
{
    CArray<CRuleDefinition*>& registry = GetRegistry();
    for (CRuleDefinition* definition : registry)
        delete definition;
    // Emptying the list keeps the registry's destructor from deleting the same definitions again,
    // and lets RegisterRules fill it anew.
    registry.RemoveAll();
}

const CRuleDefinition* GetNullRule()
{
    static const CNullRule nullRule;
    return &nullRule;
}

CRule::CRule()
{
    const CArray<CRuleDefinition*>& registry = GetRegistry();
    // A set built before RegisterRules gets the null rule in each switch and keeps it. Its
    // ReadField then knows no rule keyword but kKeywordNone.
    for (int index = 0; index < kRuleTypeCount; ++index) {
        m_switches[index].value = false;
        m_switches[index].definition =
            index < registry.GetSize() ? registry.GetAt(index) : GetNullRule();
    }
}

void CRule::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordIcon) {
        m_icon = reader.GetValue().GetInt();
        return;
    }
    for (CSwitch& entry : m_switches) {
        if (entry.definition->GetKeywordToken() == key) {
            reader.ReadBool(entry.value);
            return;
        }
    }
    LogDataError(reader, CString("unknown rule '") + reader.GetKey().text + "'");
    // The value of an unknown rule is still passed over, so that reading goes on with the next
    // key.
    reader.SkipValue();
}

bool CRule::GetValue(int index) const
{
    return index >= 0 && index < kRuleTypeCount && m_switches[index].value;
}

CString CRule::GetName() const
{
    return CString();
}

CString CRule::GetDescription() const
{
    CString text;
    for (const CSwitch& entry : m_switches) {
        if (!entry.value)
            continue;
        if (!text.IsEmpty())
            text += "\n";
        text += entry.definition->GetLocalisedName() + ": " + entry.definition->GetStateText(true);
    }
    return text;
}

CString CRule::GetValueText(int index) const
{
    // at() throws for an index out of range. GetValueBreakdown avoids that by asking GetValue
    // first, which answers false.
    const CSwitch& entry = m_switches.at(index);
    return GetName() + ": " + entry.definition->GetStateText(entry.value);
}

CString CRule::GetValueBreakdown(int index) const
{
    // A switch that is off starts with an empty text. Each source then adds its own breakdown,
    // which asks its sources in turn, so a set must not become its own source, even through
    // others, or the calls would not end.
    CBreakdownText text(GetValue(index) ? GetValueText(index) : CString());
    for (auto* node = m_sources.GetHead(); node; node = node->next)
        text.Append(node->value->GetValueBreakdown(index));
    return text.GetText();
}

void CRule::Clear()
{
    for (CSwitch& entry : m_switches)
        entry.value = false;
    m_sources.RemoveAll();
}

void CRule::Merge(CRule* other)
{
    // Merging can only turn switches on. To withdraw a rule, the set has to be cleared and its
    // sources merged again.
    for (int index = 0; index < kRuleTypeCount; ++index)
        m_switches[index].value = m_switches[index].value || other->m_switches[index].value;
    // Only the pointer is kept, for the breakdown, so the other set must stay alive until Clear.
    m_sources.AddTail(other);
}
