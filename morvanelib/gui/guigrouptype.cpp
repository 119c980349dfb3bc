/*
 * Reads, resolves and looks up a GUI type that groups members, with names in one list and nested
 * type definitions in another. ReadField fills both, Resolve handles the nested types before the
 * group's own parent chain, and FindMember searches the definitions by name.
 */
#include "morvanelib/gui/guigrouptype.h"

#include <memory>

#include "morvanelib/gui/gui.h"
#include "morvanelib/gui/guiresolve.h"
#include "morvanelib/gui/guitypedescription.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

void CGuiGroupType::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordParent)
    {
        reader.ReadString(m_parent);
    }
    else if (key == kKeywordPriority)
    {
        reader.ReadShort(m_priority);
    }
    else if (key == m_memberKey)
    {
        CString member;
        reader.ReadString(member);
        if (!member.IsEmpty())
            m_members.AddTail(member);
    }
    else if (key == m_memberTypeKey)
    {
        m_memberTypes.ReadType(reader,
                               std::unique_ptr<CGuiType>(static_cast<CGuiType*>(Create(reader, key))));
    }
    else
    {
        CGuiType::ReadField(reader, key);
    }
}

void CGuiGroupType::Describe(CGuiTypeDescription& description) const
{
    description.Key("parent", m_parent);
    description.Key("priority", m_priority);
    description.Names("members", m_members);
    m_memberTypes.Walk([&](const CGuiType& member) { description.Type(member); });
}

bool CGuiGroupType::InheritKeys(const CGuiGroupType* from)
{
    // Only the priority is inherited here; the parent's nested types are reached through
    // FindMember instead.
    return InheritKey(*this, from, &CGuiGroupType::m_priority);
}

void CGuiGroupType::Resolve(const CGuiTypeTable& table)
{
    ResolveNestedTypes(m_memberTypes);
    ResolveParentChain(*this, table);
}

const CGuiType* CGuiGroupType::FindMember(const CString& name) const
{
    if (const CGuiType* own = m_memberTypes.Find(name))
        return own;
    // The parent is looked up by name on each call, and only when the group has no such member
    // itself. The search goes one level up: a grandparent's nested types are not searched.
    const auto* parent = GetGui() ? dynamic_cast<const CGuiGroupType*>(GetGui()->FindType(m_parent)) : nullptr;
    return parent ? parent->m_memberTypes.Find(name) : nullptr;
}
