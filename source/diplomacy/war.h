#pragma once

#include <map>

#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"
#include "source/country/countrytag.h"
#include "source/game/kovdate.h"
#include "source/history/warhistory.h"

// One war: two sides of countries in joining order (the first of each leads
// it), the declaration date, a display name, a limited-war flag, its dated
// history and who has been called to arms. Every side change keeps the
// status records of the pairs in step: opposite sides point to the war,
// one side's members fight together.
class CWar : public CPersistent
{
public:
    CWar() : m_history(this) {}
    CWar(const CWar&) = delete;
    CWar& operator=(const CWar&) = delete;
    // Leaves the game state's war lists.
    ~CWar() override;

    // A war that only checks a save keeps its sides but links no status
    // record: the countries are the running game's.
    void SetLinksStatus(bool links) { m_linksStatus = links; }

    const CList<CCountryTag>& GetAttackers() const { return m_attackers; }
    const CList<CCountryTag>& GetDefenders() const { return m_defenders; }
    bool IsPartOfWar(const CCountryTag& tag) const;
    bool IsAttacker(const CCountryTag& tag) const { return m_attackers.Contains(tag); }
    bool IsDefender(const CCountryTag& tag) const { return m_defenders.Contains(tag); }
    bool IsLimited() const { return m_limited; }
    void SetLimited(bool limited) { m_limited = limited; }
    const CKovDate& GetDate() const { return m_date; }
    void SetDate(const CKovDate& date) { m_date = date; }
    bool IsRevolutionary() const { return m_revolutionary; }
    void SetRevolutionary(bool revolutionary) { m_revolutionary = revolutionary; }
    const CString& GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }
    // At least one country on each side.
    bool IsActive() const { return !m_attackers.IsEmpty() && !m_defenders.IsEmpty(); }

    // A country already on the side changes nothing; one on the other side,
    // or the null tag, is refused with a log line. A pair already at war in
    // another war keeps that war.
    void AddAttacker(const CCountryTag& tag, bool recordHistory, bool announce);
    void AddDefender(const CCountryTag& tag, bool recordHistory, bool announce);
    // Pairs that fight in this war make peace, or go on in another running
    // war between them.
    void RemoveAttacker(const CCountryTag& tag, bool recordHistory);
    void RemoveDefender(const CCountryTag& tag, bool recordHistory);
    // Leaves whichever side the country is on; nothing when on none.
    void RemoveParticipant(const CCountryTag& tag, bool recordHistory);
    // Every country leaves, without history.
    void LeaveAllSides();
    // The first name of the template, with its ordinal, that no war has.
    void BuildName(bool normal);

    // A call waits with its value flag, which its answer must carry.
    void SetCalledToArms(const CCountryTag& tag, bool called, bool value);
    bool IsCalledToArms(const CCountryTag& tag) const;
    // A call with that value flag waits.
    bool IsCalledToArms(const CCountryTag& tag, bool value) const;
    CWarHistory& GetHistory() { return m_history; }
    CKovDate GetFirstHistoryDate() const { return m_history.GetFirstDate(); }
    CKovDate GetLastHistoryDate() const { return m_history.GetLastDate(); }

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

private:
    enum ESide
    {
        kAttackers,
        kDefenders,
    };

    CList<CCountryTag>& Side(ESide side) { return side == kAttackers ? m_attackers : m_defenders; }
    CList<CCountryTag>& OtherSide(ESide side) { return side == kAttackers ? m_defenders : m_attackers; }
    void Join(ESide side, CCountryTag tag, bool recordHistory, bool announce);
    // The tag is a copy: it may be the node of the side list that leaves.
    void Leave(ESide side, CCountryTag tag, bool recordHistory);
    // Whether the side change posts its message, and which.
    bool ShouldAnnounceJoin(ESide side, const CCountryTag& tag, bool announce) const;
    void AnnounceJoin(ESide side, const CCountryTag& tag);
    void SetTogether(ESide side, const CCountryTag& tag, bool together);
    void StartFighting(ESide side, const CCountryTag& tag, const CCountryTag& enemy);
    void StopFighting(ESide side, const CCountryTag& tag, const CCountryTag& enemy);
    void RecordChange(ESide side, bool joins, const CCountryTag& tag);
    // Another running war in which the two fight on opposite sides.
    CWar* FindOtherWar(const CCountryTag& a, const CCountryTag& b) const;
    CString RenderName(const CString& templateKey, int ordinal) const;
    void ReadSide(CTokenReader& reader, ESide side);

    bool m_revolutionary = false;
    CKovDate m_date;
    CString m_name;
    CList<CCountryTag> m_attackers;
    CList<CCountryTag> m_defenders;
    CWarHistory m_history;
    bool m_limited = false;
    // The called countries by index, each with its call's value flag.
    std::map<int, bool> m_calledToArms;
    bool m_linksStatus = true;
    // Set while a save's sides are read: the links are restored as they were,
    // without dating the war anew or telling the AI of it.
    bool m_restoring = false;
};
