/*
 * Reads the law file into one database of groups and their laws, with a null law and a null group
 * for the absent choice. Load adds the null pair first, then reads one group per block; the
 * group's ReadField makes a law of each key, numbered from the shared g_nextLawIndex, and Load
 * then appends the group's laws to the flat list. That order keeps a law's index equal to its
 * place in the list, provided the database starts empty.
 */
#include "source/economy/law.h"

#include <utility>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/platform/processholder.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/fieldreading.h"
#include "source/common/localisedtext.h"

namespace {

CProcessHolder<CNullLawGroup> g_nullGroup;
CProcessHolder<CNullLaw> g_nullLaw;
std::unique_ptr<CLawDataBase> g_lawDataBase;
// The index of the next law read, across all groups of a file.
int g_nextLawIndex = 1;

} // namespace

CLaw::CLaw(CLawGroup* group, const CString& key, int index) : CAllowedPoliticalItem(key, index), m_group(group)
{
}

CNullLaw::CNullLaw() : CLaw(GetNullLawGroup(), "noLaw", 0)
{
}

CLaw* GetNullLaw()
{
    return &g_nullLaw.Get();
}

void DestroyNullLaw()
{
    g_nullLaw.Release();
}

CLawGroup::CLawGroup(CString key, int index)
    : m_key(std::move(key)), m_name(GetLocalisedText(CSourceLocation(__FILE__, __LINE__), m_key)), m_index(index),
      m_keywordId(GetOrAddKeywordId(m_key))
{
}

CLawGroup::CLawGroup(CString key) : m_key(std::move(key)), m_keywordId(GetOrAddKeywordId(m_key))
{
}

// A misspelt key stands for a law as well.
void CLawGroup::ReadField(CTokenReader& reader, int)
{
    // The number is used up only when the block reads successfully. A failed law is deleted by its
    // unique_ptr and the next one takes the same index, so no gap arises.
    auto law = std::make_unique<CLaw>(this, CString(reader.GetKey().text), g_nextLawIndex);
    if (!ReadBlockInto(reader, *law))
        return;
    ++g_nextLawIndex;
    AddTail(law.release());
}

CNullLawGroup::CNullLawGroup() : CLawGroup("noLawgroup")
{
}

CNullLawGroup* GetNullLawGroup()
{
    return &g_nullGroup.Get();
}

void DestroyNullLawGroup()
{
    g_nullGroup.Release();
}

CLawDataBase::CLawDataBase() = default;

CLawDataBase::~CLawDataBase()
{
    m_groupNames.RemoveAll();
    // Index 0 holds the null group, which belongs to its process holder, so deletion starts at 1.
    for (int index = 1; index < m_groups.GetSize(); ++index)
        delete m_groups.GetAt(index);
}

void CLawDataBase::Load(CTokenReader& reader)
{
    AddItem(GetNullLaw());
    AddGroup(GetNullLawGroup());
    // Index 0 is the null law's. If the first group has two laws they get 1 and 2, and the next
    // group starts at 3.
    g_nextLawIndex = 1;
    while (NextBlockEntry(reader)) {
        // The size before adding is the group's own index: with the null group at 0, the first
        // group read gets 1.
        auto* group = new CLawGroup(CString(reader.GetKey().text), m_groups.GetSize());
        reader.ReadObject(group);
        AddGroup(group);
        for (const auto* node = group->GetHead(); node; node = node->next)
            AddItem(node->value);
    }
    LogLaws();
}

void CLawDataBase::AddGroup(CLawGroup* group)
{
    m_groups.Add(group);
    m_groupNames.Insert(group);
}

void CLawDataBase::LogLaws() const
{
    for (int index = 0; index < GetCount(); ++index) {
        const CLaw* law = GetByIndex(index);
        LogPoliticalItem("Law", index, law->GetKey(), law->GetLocalisedName(), " group = " + law->GetGroup()->GetName());
    }
}

CLawDataBase& GetLawDataBase()
{
    if (!g_lawDataBase)
        g_lawDataBase = std::make_unique<CLawDataBase>();
    return *g_lawDataBase;
}

void DestroyLawDataBase()
{
    g_lawDataBase.reset();
}

void LoadLaws(std::unique_ptr<CTokenReader> reader)
{
    GetLawDataBase().Load(*reader);
}
