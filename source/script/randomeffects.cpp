/*
 * Runs and describes script effects that depend on chance: a block that runs or not, and a
 * weighted list from which one entry runs. Reading fills m_value or the weights; Execute and the
 * GetListDescription methods then take the same leading draw from the scope, before children are
 * run or described. The weight list and the entry list are walked side by side, so they must keep
 * equal length and order.
 */
#include "source/script/randomeffects.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/text/textdatabase.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/token.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"
#include "source/common/fieldreading.h"
#include "source/common/localisedtext.h"
#include "source/config/settings.h"
#include "source/script/eventscope.h"
#include "source/script/trigger.h"

namespace
{

// The text of "RANDOM_EFFECT" with its chance in whole percent.
CString GetChanceText(int percent)
{
    CInternationalizedText text = GetText(CSourceLocation(__FILE__, __LINE__), "RANDOM_EFFECT");
    text.AddInt("CHANCE", percent);
    return text.GetString(GetSettings()->GetGuiBlock());
}

} // namespace

void CRandomEffect::HandleToken(CTokenReader& reader, int key)
{
    if (key == kKeywordChance)
        HandleValue(reader.GetValue());
    else
        CEffect::HandleToken(reader, key);
}

bool CRandomEffect::IsDrawn(CEventScope& scope) const
{
    // m_value holds thousandths, so a chance of 25 is 25000 and the remainders 0 to 24 pass while
    // 25 fails.
    return scope.DrawInteger() % 100 < m_value / 1000;
}

void CRandomEffect::Execute(CEventScope& scope, int)
{
    if (IsDrawn(scope))
        RunChildren(scope, 0);
}

CString CRandomEffect::GetListDescription(CEventScope& scope, int depth, const CString& prefix, int index)
{
    // The result is dropped; the call is here to move the generator on as Execute does before its
    // children.
    IsDrawn(scope);
    const CString children = CEffect::GetListDescription(scope, 0, prefix, index);
    const bool several = GetSize() > 1;
    CString text = GetIndentText(depth) + GetChanceText(m_value / 1000);
    if (several)
        text += " (\n";
    text += children;
    if (several)
        text += ")";
    return text + "\n";
}

// Only numbered keys are entries; any other key, its value and a negative
// weight are reported, the weight counted as nothing.
void CRandomListEffect::HandleToken(CTokenReader& reader, int)
{
    const CToken& key = reader.GetKey();
    if (!key.IsType(kTokenNumber) || !reader.GetValue().IsType(kTokenOpenBrace)) {
        LogDataError(reader, CString("A random_list entry needs a weight and a block, not ") + key.text);
        reader.SkipValue();
        return;
    }
    int weight = key.GetInt();
    if (weight < 0) {
        LogDataError(reader, CString("The random_list weight ") + key.text + " is negative and counts as 0");
        weight = 0;
    }
    // One weight goes in for each entry, in the same order; the early return above adds neither.
    m_total += weight;
    m_weights.AddTail(weight);
    auto* entry = new CEffect();
    AddTail(entry);
    ReadBlockInto(reader, *entry);
}

CEffect* CRandomListEffect::PickEntry(CEventScope& scope)
{
    if (m_total <= 0)
        return nullptr;
    long long remainder = scope.DrawInteger() % m_total;
    CList<int>::CNode* weight = m_weights.GetHead();
    for (CNode* entry = GetHead(); entry; entry = entry->next, weight = weight->next) {
        // With weights 10, 30 and 60 a draw of 125 leaves 25: 25 - 10 = 15, then 15 - 30 = -15, so
        // the second entry is picked. A weight of 0 leaves the remainder as it was and cannot turn
        // it negative.
        remainder -= weight->value;
        if (remainder < 0)
            return entry->value;
    }
    return nullptr;
}

void CRandomListEffect::Execute(CEventScope& scope, int)
{
    if (CEffect* entry = PickEntry(scope))
        entry->Execute(scope, 0);
}

CString CRandomListEffect::GetDescription(CEventScope& scope, const CString&, int)
{
    CInternationalizedText list = GetText(CSourceLocation(__FILE__, __LINE__), "RANDOM_LIST_EFFECT");
    list.AddInt("SIZE", GetSize());
    CString text = list.GetString(GetSettings()->GetGuiBlock());
    CList<int>::CNode* weight = m_weights.GetHead();
    for (CNode* entry = GetHead(); entry; entry = entry->next, weight = weight->next) {
        // Thousandths of a percent, rounded down: weight 1 of 3 gives 33333, shown as 33.
        const long long share = m_total > 0 ? weight->value * 100000LL / m_total : 0;
        CString effects = entry->value->GetListDescription(scope, 0, CString(), 0);
        // A text of at most one character, such as a lone line break, counts as no effect.
        if (effects.GetLength() <= 1)
            effects = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "NO_EFFECT");
        text += GetChanceText(static_cast<int>(share / 1000)) + effects + "\n";
    }
    return text;
}

CString CRandomListEffect::GetListDescription(CEventScope& scope, int depth, const CString& prefix, int index)
{
    PickEntry(scope);
    return GetIndentText(depth) + GetDescription(scope, prefix, index);
}
