/*
 * Keeps a set of scrollbars balanced through one model. A member's tag is its index both in
 * m_ordered and in the model, so a notice from a bar leads straight to its entry; the model takes
 * the change and SetMembersFromModel writes every value back. Those writes cause notices of their
 * own, and m_settingMembers keeps them from entering the model again.
 */
#include "morvanelib/gui/scrollbargroup.h"

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/gui/scrollbar.h"
#include "morvanelib/gui/scrollbargrouptype.h"
#include "morvanelib/gui/scrollbartype.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/platform/timer.h"

CScrollbarGroup::CScrollbarGroup(const CScrollbarGroupType* type, CGraphics* graphics, CGui* gui)
    : CGuiObject(type, gui)
{
    int total = 0;
    const auto [width, height] = graphics ? graphics->GetScreenSize() : std::pair<int, int>{0, 0};
    for (auto* node = type->GetMemberNames().GetHead(); node; node = node->next)
    {
        const auto* memberType = dynamic_cast<const CScrollbarType*>(type->FindMember(node->value));
        if (!memberType)
        {
            CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Scrollbar group " << type->GetName() << " has no member "
                                                      << node->value << "\n";
            continue;
        }
        auto* member = new CScrollbar(memberType, graphics, gui, nullptr, width, height);
        if (gui)
            gui->AddObject(member);
        member->AddObserver(this);
        m_members.Add(node->value, member);
        m_model.AddEntry(member->GetRange(), 0);
        // Read before the push, the size is this member's index. Skipped names add neither an
        // entry nor a tag, so the numbering has no gaps.
        member->SetTag(static_cast<int>(m_ordered.size()));
        m_ordered.push_back(member);
        const CScrollRange& range = member->GetRange();
        // Half of each member's width goes into the total: a range of 0 to 1000 adds 500. The
        // product is taken in long long so that the factor of 1000 does not overflow an int.
        total += static_cast<int>(static_cast<long long>(range.max - range.min) * 1000 / 2000);
    }
    m_model.SetTotal(total);
    SetMembersFromModel();
    m_timer = GetSystemInterface()->CreateTimer();
    SetDepth(type->GetPriority());
}

CScrollbarGroup::~CScrollbarGroup() = default;

float CScrollbarGroup::GetMemberValue(const CString& name) const
{
    CScrollbar* member = GetMember(name);
    // An unknown name reads as 0, the same as a member that stands at zero.
    return member ? member->GetValue() : 0.0f;
}

void CScrollbarGroup::SetMembersFromModel()
{
    m_settingMembers = true;
    for (int index = 0; index < GetMemberCount(); ++index)
        m_ordered[index]->SetValuePerMille(m_model.GetValue(index), true);
    m_settingMembers = false;
}

void CScrollbarGroup::OnValueChanged(TScrollbar* member, int value)
{
    if (m_settingMembers)
        return;
    m_model.SetValue(member->GetTag(), value);
    SetMembersFromModel();
}

void CScrollbarGroup::OnReservedA(TScrollbar* member, int value)
{
    if (m_settingMembers)
        return;
    m_model.Increase(member->GetTag(), value);
    SetMembersFromModel();
}

void CScrollbarGroup::OnReservedB(TScrollbar* member, int value)
{
    if (m_settingMembers)
        return;
    m_model.Decrease(member->GetTag(), value);
    SetMembersFromModel();
}
