#pragma once

#include "morvanelib/core/array.h"
#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"

class CIdeology;

// Who changed a party's value during the month.
enum EIdeologyCause : int
{
    kCauseElection,
    kCauseEvent,
    kCauseHistory,
    kCauseSpies,
    kCauseDrift,
    kIdeologyCauseCount
};

// A country's party organisation or popularity: one value per ideology of
// the ideology database, and per ideology the month's change by each cause.
// The length is fixed when the table is made.
class CIdeologyData : public CPersistent
{
public:
    // Sized from the ideology database, which must be loaded first.
    CIdeologyData();

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    int GetCount() const { return m_values.GetSize(); }
    CFixedPoint GetValue(const CIdeology& ideology) const;
    // A value below 0 changes nothing; otherwise the change is booked to the
    // cause.
    void SetValue(const CIdeology& ideology, CFixedPoint value, int cause);
    CFixedPoint GetCause(const CIdeology& ideology, int cause) const;
    // Of the ideologies, without the null one.
    CFixedPoint CalculateTotalSum() const;
    // Turns the values into percentages of their total; a total of 0 leaves
    // them as they are.
    void Normalise();
    // The greatest value, the lowest index of equal ones; null without any
    // ideology.
    CIdeology* GetMostPopular() const;
    void ClearCauses();
    // The event and spy lines of the month's changes of one party.
    CString GetPoliticsTooltip(const CIdeology& ideology) const;

private:
    bool HasIndex(const CIdeology& ideology) const;

    CArray<CFixedPoint> m_values;
    // Row by row: the causes of ideology i start at i × kIdeologyCauseCount.
    CArray<CFixedPoint> m_causes;
};
