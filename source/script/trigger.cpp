/*
 * Evaluates a tree of conditions, describes it to the player and passes AI goals down it. Truth is
 * worked out from the leaves up by the and, or and not blocks, while the negated flag travels down
 * and is flipped by each not block, so that texts, marks and goals below it take the opposite
 * sense. The marks call IsTrue, so describing a tree also evaluates it in the scope it is given.
 */
#include "source/script/trigger.h"

#include <cstring>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/tokens/token.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/colourmark.h"
#include "source/common/localisedtext.h"
#include "source/script/eventscope.h"

CTrigger::~CTrigger()
{
    DeleteAll();
}

void CTrigger::ReadValue(CTokenReader& reader)
{
    HandleValue(reader.GetValue());
}

bool CTrigger::ReadScopeWord(const CToken& value)
{
    // Both flags are set anew for each token, so an ordinary value clears what an earlier scope
    // word left. The comparison is case-sensitive.
    m_this = std::strcmp(value.text, "this") == 0;
    m_from = std::strcmp(value.text, "from") == 0;
    return m_this || m_from;
}

CString CTrigger::GetListDescription(CEventScope& scope, bool negated, int indent)
{
    // The sign only asks for marks and is dropped before the children are called, so it reaches
    // this level alone. With -2, each line here gets six spaces and a mark, and the nested lists
    // are called with 2.
    const bool markEach = indent < 0;
    if (markEach)
        indent = -indent;
    CString text;
    for (CNode* node = GetHead(); node; node = node->next) {
        CTrigger& child = *node->value;
        const CString line = child.GetDescription(scope, negated, indent);
        if (!line.IsEmpty()) {
            text += GetIndentText(indent);
            if (indent == 0 || markEach)
                text += GetStatusMark(child, scope, negated);
            text += line;
        }
        // A block has no line of its own and shows up only through this call; a leaf normally adds
        // nothing here.
        text += child.GetListDescription(scope, negated, indent);
    }
    return text;
}

void CTrigger::AddAIGoals(CAIStrategy* strategy, CEventScope& scope, bool negated, int weight)
{
    for (CNode* node = GetHead(); node; node = node->next)
        node->value->AddAIGoals(strategy, scope, negated, weight);
}

bool CAndTrigger::AreAllTrue(CEventScope& scope)
{
    for (CNode* node = GetHead(); node; node = node->next) {
        // The first failure ends the walk, so later children are not asked and make no draws from
        // the scope.
        if (!node->value->IsTrue(scope))
            return false;
    }
    return true;
}

bool CAndTrigger::IsTrue(CEventScope& scope)
{
    return AreAllTrue(scope);
}

namespace
{

// A child's text inside an "and" or "or" block: its list, or its own line
// when it is a leaf that gives no list.
CString DescribeMember(CTrigger& child, CEventScope& scope, bool negated, int listIndent)
{
    CString text = child.GetListDescription(scope, negated, listIndent);
    // A block with children but no text stays silent; only a childless node falls back to its own
    // line.
    if (text.IsEmpty() && child.IsEmpty())
        text = child.GetDescription(scope, negated, 0);
    return text;
}

bool IsAnyChildTrue(CTrigger& block, CEventScope& scope)
{
    for (CTrigger::CNode* node = block.GetHead(); node; node = node->next) {
        if (node->value->IsTrue(scope))
            return true;
    }
    return false;
}

CString DescribeMembers(CTrigger& block, CEventScope& scope, bool negated, int indent, int listIndent)
{
    CString text;
    for (CTrigger::CNode* node = block.GetHead(); node; node = node->next) {
        const CString member = DescribeMember(*node->value, scope, negated, listIndent);
        if (!member.IsEmpty())
            text += GetIndentText(indent) + GetStatusMark(*node->value, scope, negated) + member;
    }
    return text;
}

} // namespace

CString CAndTrigger::GetListDescription(CEventScope& scope, bool negated, int indent)
{
    // At indent 0 the children are listed without a title, so an and block inside another and
    // block reads as part of it. An or block passes 1 to its members, which gives a nested and
    // block its title.
    if (indent == 0)
        return CTrigger::GetListDescription(scope, negated, 0);
    CString text = GetIndentText(indent) + GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "AND_TRIGGER_STARTS") + ":\n";
    return text + DescribeMembers(*this, scope, negated, indent, 0);
}

bool COrTrigger::IsTrue(CEventScope& scope)
{
    return IsAnyChildTrue(*this, scope);
}

CString COrTrigger::GetListDescription(CEventScope& scope, bool negated, int indent)
{
    const CString title = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "OR_TRIGGER_STARTS");
    return GetBlockHeader(*this, scope, negated, indent, title) + DescribeMembers(*this, scope, negated, indent, 1);
}

void COrTrigger::AddAIGoals(CAIStrategy* strategy, CEventScope& scope, bool negated, int weight)
{
    if (IsEmpty())
        return;
    // The empty check above guards this division. A weight of 10 over four children gives 2 each;
    // 3 over five gives 0, which is raised to 1.
    const int share = weight / GetSize();
    CTrigger::AddAIGoals(strategy, scope, negated, share < 1 ? 1 : share);
}

bool CNotTrigger::IsTrue(CEventScope& scope)
{
    return !IsAnyChildTrue(*this, scope);
}

CString CNotTrigger::GetListDescription(CEventScope& scope, bool negated, int indent)
{
    // The flag is flipped rather than set, so a not block inside another restores the plain sense.
    return CTrigger::GetListDescription(scope, !negated, indent);
}

void CNotTrigger::AddAIGoals(CAIStrategy* strategy, CEventScope& scope, bool negated, int weight)
{
    CTrigger::AddAIGoals(strategy, scope, !negated, weight);
}

CString GetStatusMark(CTrigger& trigger, CEventScope& scope, bool negated)
{
    const bool failing = trigger.IsTrue(scope) == negated;
    return CString("(") + (failing ? kColourBad : kColourGood) + "*" + kColourEnd + ")";
}

CString GetIndentText(int indent)
{
    CString text;
    for (int step = 0; step < indent; ++step)
        text += "   ";
    return text;
}

CString GetBlockHeader(CTrigger& block, CEventScope& scope, bool negated, int indent, const CString& title)
{
    CString text = GetIndentText(indent);
    // Below indent 0 the mark is left to DescribeMembers, which writes it in front of the member's
    // text.
    if (indent == 0)
        text += GetStatusMark(block, scope, negated);
    return text + title + ":\n";
}

CString DescribeCondition(CTrigger& condition, const CEventScope& scope, int indent)
{
    CEventScope copy(scope);
    copy.ReseedRandom();
    return condition.GetListDescription(copy, false, indent);
}
