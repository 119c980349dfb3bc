#pragma once

#include <array>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"
#include "source/game/kovdate.h"

// How the war at large goes for a country: dated good (above 0) and bad
// events of attacks on its convoys, help in battle and bombing, each list
// summed into an impact within -2.0 to 2.0 that moves national unity every
// day. Events older than a week are forgotten, but the impacts keep what
// expired, and a save keeps such impacts, so that a loaded game goes on
// with them.
class CStrategicWarfare : public CPersistent
{
public:
    void AddConvoyImpact(const CKovDate& date, CFixedPoint value) { Add(m_convoy, date, value); }
    void AddAlliesImpact(const CKovDate& date, CFixedPoint value) { Add(m_allies, date, value); }
    void AddBombingImpact(const CKovDate& date, CFixedPoint value) { Add(m_bombing, date, value); }
    CFixedPoint GetConvoyImpact() const { return m_convoy.impact; }
    CFixedPoint GetAlliesImpact() const { return m_allies.impact; }
    CFixedPoint GetBombingImpact() const { return m_bombing.impact; }

    // Forgets the entries dated more than 168 hours before the date.
    void DailyUpdate(const CKovDate& date);
    void Clear();

    CString GetConvoyText() const { return GetImpactText("POL_SW_CON", m_convoy); }
    CString GetAlliesText() const { return GetImpactText("POL_SW_ALL", m_allies); }
    CString GetBombingText() const { return GetImpactText("POL_SW_BOM", m_bombing); }

    // The lists "alliance", "convoy" and "ground_bombing" of
    // "year.month.day.hour" = "value" pairs, then, when an impact is not its
    // list's clamped sum, the three impacts in a "total" block.
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    // Each impact is the clamped sum of its list unless "total" gave it;
    // either is kept within the cap.
    void AfterRead() override;

private:
    struct CEntry
    {
        CKovDate date;
        CFixedPoint value;
    };
    struct CImpactList
    {
        CFixedPoint impact;
        CList<CEntry> entries;
    };

    static void Add(CImpactList& list, const CKovDate& date, CFixedPoint value);
    static void ExpireList(CImpactList& list, const CKovDate& date);
    static CFixedPoint SumList(const CImpactList& list);
    static CString GetImpactText(const char* key, const CImpactList& list);
    static void WriteList(CTokenWriter& writer, int key, const CImpactList& list);
    static void ReadList(CTokenReader& reader, CImpactList& list);

    CImpactList m_convoy;
    CImpactList m_allies;
    CImpactList m_bombing;
};
