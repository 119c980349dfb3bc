#pragma once

#include "morvanelib/core/list.h"
#include "morvanelib/gui/guitype.h"
#include "morvanelib/gui/guitypetable.h"
#include "morvanelib/tokens/factory.h"

// A group of widgets built from member types: the members are named in file
// order by one key and may be nested in the group's block under another,
// whose types the group's Create makes.
class CGuiGroupType : public CGuiType, public CFactory
{
public:
    void ReadField(CTokenReader& reader, int key) override;
    CString GetParentName() const override { return m_parent; }
    void Resolve(const CGuiTypeTable& table) override;
    // Copies the ancestor's values of the unset inheritable keys; true while
    // any is still unset.
    bool InheritKeys(const CGuiGroupType* from);
    void Describe(CGuiTypeDescription& description) const override;

    // Searches this group's own member types only.
    CGuiType* FindMemberType(const CString& name) const { return m_memberTypes.Find(name); }
    // This group's own member type of that name, else its parent group's.
    const CGuiType* FindMember(const CString& name) const;
    const CList<CString>& GetMemberNames() const { return m_members; }
    short GetPriority() const { return m_priority; }

protected:
    CGuiGroupType(CGraphics* graphics, CGui* gui, int memberKey, int memberTypeKey)
        : CGuiType(graphics, gui), m_memberKey(memberKey), m_memberTypeKey(memberTypeKey)
    {
    }

private:
    int m_memberKey;
    int m_memberTypeKey;
    CString m_parent;
    short m_priority = 0;
    CList<CString> m_members;
    CGuiTypeTable m_memberTypes;
};
