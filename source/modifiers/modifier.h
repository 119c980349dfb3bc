#pragma once

#include <cstdint>

#include "morvanelib/core/array.h"
#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"

class CModifierDefinition;

// One modifier value with its type; the null type until one is set.
class CModifierEntry
{
public:
    CModifierEntry();
    CModifierEntry(CFixedPoint value, const CModifierDefinition* type);

    CFixedPoint value;
    const CModifierDefinition* type;
};

// One value per modifier type, plus the modifiers summed into it. A total is
// rebuilt by Clear and adding its sources again; the sources are not owned
// and must live until the next Clear. They are an array, whose room a Clear
// keeps: a national total counts every province its country controls, and a
// list's node for each, freed and made again with every rebuild, cost more
// than the sums.
class CModifier : public CPersistent
{
public:
    CModifier();
    CModifier(const CModifier&) = delete;
    CModifier& operator=(const CModifier&) = delete;

    void ReadField(CTokenReader& reader, int key) override;

    virtual CString GetName() const;
    virtual CString GetDescription() const;
    virtual bool IsProvinceModifier() const { return false; }

    // Brings a modifier made before the types were registered up to date.
    void AddMissingTypes();
    // Zero values and no sources; the icon stays.
    void Clear();
    // 0 for an index that names no type.
    CFixedPoint GetValue(int typeIndex) const;
    void AddValue(const CModifierEntry& entry);
    void CopyValues(const CModifier& other);
    void Scale(CFixedPoint factor);
    void AddSource(const CModifier* source);
    // As AddSource for each source of the sum, which was built from its
    // sources alone.
    void AddSourcesSummedIn(const CModifier& sum);

    int GetIcon() const { return m_icon; }
    const CArray<const CModifier*>& GetSources() const { return m_sources; }

    CString GetValueText(int typeIndex, CFixedPoint scale) const;
    CString GetValueBreakdown(int typeIndex, CFixedPoint scale) const;
    // Average per-type weight of the non-zero values.
    CFixedPoint GetScore(float factor) const;
    CFixedPoint GetWeight() const;

private:
    // Stores the entry at its index and marks the index written.
    void SetValueAt(int typeIndex, const CModifierEntry& entry);
    // Visits the index of every written value in ascending order.
    template <typename TVisit>
    void ForEachWritten(TVisit visit) const;
    void AddValuesOf(const CModifier& source);

    CArray<const CModifier*> m_sources;
    CArray<CModifierEntry> m_values;
    // One bit per type, set once its value may differ from zero, so that the
    // daily sums, scales and clears touch the few types a modifier names
    // rather than every type there is.
    CArray<std::uint64_t> m_written;
    int m_icon = 0;
};
