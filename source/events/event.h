#pragma once

#include "morvanelib/core/array.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/referenceobject.h"
#include "source/events/meantimetohappen.h"
#include "source/script/effect.h"
#include "source/script/trigger.h"

class CEventScope;

// The identity type of events: commands and on-actions find them by it.
constexpr unsigned int kEventIdType = 40;

// One choice of an event: its caption, the AI's weight for it and what it
// does. The immediate block of an event is one too, of which only the
// effects count.
class CEventOption : public CPersistent
{
public:
    // "name" and "ai_chance" are the option's own; every other key is an
    // effect.
    void ReadField(CTokenReader& reader, int key) override;

    void Execute(CEventScope& scope);
    float GetWeight(CEventScope& scope) { return m_aiChance.GetWeight(scope); }
    CString GetEffectText(CEventScope& scope);
    const CString& GetName() const { return m_name; }

private:
    CAIMTTHChance m_aiChance;
    CEffect m_effects;
    CString m_name;
};

// A scripted event of the "events" folder: when it may happen, how often,
// what it says and its options.
class CEvent : public CReferenceObject
{
public:
    CEvent() = default;
    ~CEvent() override;

    // Keys the event does not know are passed over whole.
    void ReadField(CTokenReader& reader, int key) override;

    int GetEventId() const { return static_cast<int>(GetID().number); }
    bool CheckTrigger(CEventScope& scope) { return m_trigger.IsTrue(scope); }
    CString GetTriggerDescription(CEventScope& scope) { return m_trigger.GetDescription(scope, false, 0); }
    bool IsTriggeredOnly() const { return m_triggeredOnly; }
    bool IsMajor() const { return m_major; }
    float GetChance(CEventScope& scope, int days) { return m_meanTimeToHappen.GetChance(scope, days); }

    void ExecuteImmediate(CEventScope& scope) { m_immediate.Execute(scope); }
    // A negative index runs the immediate effects; an index beyond the
    // options runs nothing.
    void ExecuteOption(CEventScope& scope, int index);
    CString GetOptionEffectText(CEventScope& scope, int index);

    const CString& GetTitle() const { return m_title; }
    const CString& GetDescription() const { return m_description; }
    const CString& GetPicture() const { return m_picture; }
    int GetOptionCount() const { return m_options.GetSize(); }
    CEventOption& GetOption(int index) { return *m_options.GetAt(index); }

private:
    void ReadPicture(CTokenReader& reader);

    CAndTrigger m_trigger;
    CEventOption m_immediate;
    CArray<CEventOption*> m_options;
    CMeanTimeToHappen m_meanTimeToHappen;
    CString m_title;
    CString m_description;
    CString m_picture;
    bool m_triggeredOnly = false;
    bool m_major = false;
};

// The event with that id; null when none is registered under it.
CEvent* LookupEvent(int id);
