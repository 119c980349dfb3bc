#pragma once

#include "morvanelib/tokens/persistent.h"
#include "source/country/countrytag.h"
#include "source/game/kovdate.h"

class CDiplomacyStatus;

// The pointers a status record keeps to the relations between its two
// countries, one per kind; the list kinds (casus belli, warning, trade) have
// none.
enum ERelationSlot
{
    kSlotAlliance,
    kSlotVassal,
    kSlotGuarantee,
    kSlotNap,
    kSlotInfluence,
    kSlotAlign,
    kSlotEmbargo,
    kSlotCount,
    kNoSlot = kSlotCount,
};

// A dated agreement or claim of the first country (the actor) towards the
// second (the recipient). The game's relation list owns it; the two
// countries' status records only point to it once it is registered.
class CRelation : public CPersistent
{
public:
    CRelation() = default;
    CRelation(const CRelation&) = default;
    CRelation& operator=(const CRelation&) = delete;

    void Init(const CCountryTag& first, const CCountryTag& second, const CKovDate& startDate);
    const CCountryTag& GetFirst() const { return m_first; }
    CCountryTag GetSecond() const { return m_second; }
    const CKovDate& GetStartDate() const { return m_startDate; }
    // The "end_date" a history file gives; the default date when none.
    const CKovDate& GetHistoryEndDate() const { return m_endDate; }
    // The cancel flag of history entries that remove a relation.
    bool GetFlag() const { return m_cancel; }
    void SetFlag(bool cancel) { m_cancel = cancel; }

    void WriteFields(CTokenWriter& writer) override;
    // Unknown keys are passed over.
    void ReadField(CTokenReader& reader, int key) override;

    virtual bool ShouldEnd() const = 0;
    // The kind's keyword, which is also its save key.
    virtual int GetTypeToken() const = 0;
    virtual void SetFirst(const CCountryTag& tag) { m_first = tag; }
    virtual void SetSecond(const CCountryTag& tag) { m_second = tag; }
    virtual void Register() = 0;
    // Enters a relation read from a save: what its start gave the countries
    // is saved with them and is not given again.
    virtual void Restore() { Register(); }
    virtual void Unregister() = 0;

    // The status-record pointer the kind takes, or kNoSlot.
    virtual ERelationSlot GetSlot() const { return kNoSlot; }
    // True when both would take the same pointer of one status record, so
    // that only one of them can be registered.
    bool SharesSlotWith(const CRelation& other) const;

protected:
    // Both records of the pair take the pointer, or only the one of
    // GetSlotHolder towards the other country.
    virtual bool IsHeldBothWays() const { return true; }
    virtual CCountryTag GetSlotHolder() const { return m_first; }
    // Sets the kind's pointer in the records that hold it; a clear leaves a
    // pointer to another relation alone.
    void LinkSlot(bool linked);
    // "now" is the game's current date.
    static bool IsPast(const CKovDate& date);

private:
    CCountryTag GetOther(const CCountryTag& tag) const { return tag == m_first ? m_second : m_first; }
    void LinkSlotIn(CDiplomacyStatus* status, bool linked);

    CCountryTag m_first;
    CCountryTag m_second;
    CKovDate m_startDate;
    CKovDate m_endDate;
    bool m_cancel = false;
};

// A country's status record towards another; null when either tag names no
// country.
CDiplomacyStatus* FindStatus(const CCountryTag& from, const CCountryTag& to);
// Ends the relation the record points to in the slot, if any: it leaves the
// game's relation list, both records and memory.
void EndRelationInSlot(CDiplomacyStatus& status, ERelationSlot slot);
// Queues a full refresh of the screens and the diplomacy refresh, while the
// game has screens.
void RefreshDiplomacyScreens();
