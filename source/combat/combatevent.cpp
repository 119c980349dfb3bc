#include "source/combat/combatevent.h"

#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"

namespace {

std::unique_ptr<CCombatEventDataBase> g_combatEventDataBase;

} // namespace

CCombatEventDataBase::~CCombatEventDataBase()
{
    RemoveAll();
}

void CCombatEventDataBase::Load(CTokenReader& reader)
{
    RemoveAll();
    while (NextBlockEntry(reader)) {
        m_events.Add(new CCombatEvent(reader.GetKey().text, m_events.GetSize()));
        reader.SkipValue();
    }
}

const CCombatEvent* CCombatEventDataBase::GetByName(const CString& name) const
{
    for (const CCombatEvent* event : m_events) {
        if (event->GetName() == name)
            return event;
    }
    return GetNullCombatEvent();
}

void CCombatEventDataBase::RemoveAll()
{
    for (CCombatEvent* event : m_events)
        delete event;
    m_events.RemoveAll();
}

CCombatEventDataBase& GetCombatEventDataBase()
{
    if (!g_combatEventDataBase)
        g_combatEventDataBase = std::make_unique<CCombatEventDataBase>();
    return *g_combatEventDataBase;
}

void DestroyCombatEventDataBase()
{
    g_combatEventDataBase.reset();
}

int GetDataBaseCount(const CCombatEventDataBase& dataBase)
{
    return dataBase.GetCount();
}

const CCombatEvent* GetNullCombatEvent()
{
    static const CNullCombatEvent nullEvent;
    return &nullEvent;
}

void LoadCombatEvents(std::unique_ptr<CTokenReader> reader)
{
    GetCombatEventDataBase().Load(*reader);
}
