/*
 * Keeps one value per modifier type and sums such sets into totals. Values read from a data file
 * or added go through SetValueAt, which also sets a bit for the type. Clear, Scale and the sums
 * walk those bits instead of every type, so they would miss a value stored without its bit. Both
 * arrays start empty, and AddMissingTypes has to grow them before the first write. A total also
 * keeps pointers to its sources, from which the breakdown text is built.
 */
#include "source/modifiers/modifier.h"

#include <algorithm>
#include <bit>

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/breakdown.h"
#include "source/common/datafile.h"
#include "source/modifiers/modifiertype.h"

namespace {

constexpr int kBitsPerWord = 64;

// Raw thousandths: 750 stands for 0.75.
int GetWeightOfType(int typeIndex)
{
    switch (typeIndex) {
    case kModifierLocalRevoltRisk:
    case kModifierGlobalRevoltRisk:
        return 750;
    case kModifierMaxWarExhaustion:
        return 1000;
    default:
        return 500;
    }
}

CFixedPoint FromRaw(int raw)
{
    CFixedPoint value;
    value.SetRaw(raw);
    return value;
}

} // namespace

CModifierEntry::CModifierEntry() : value(), type(GetNullModifier())
{
}

CModifierEntry::CModifierEntry(CFixedPoint value, const CModifierDefinition* type)
    : value(value), type(type)
{
}

// The values are made with the first one written: most modifiers of a map's
// provinces and of a save's scratch copies never hold one.
CModifier::CModifier() = default;

void CModifier::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordIcon) {
        m_icon = reader.GetValue().GetInt();
        return;
    }
    if (const CModifierDefinition* type = FindModifierDefinitionByKeyword(key)) {
        // The arrays may still be empty here, and SetValueAt needs the index to exist.
        AddMissingTypes();
        CFixedPoint value = GetValue(type->GetIndex());
        reader.ReadFixedPoint(value);
        // Replaces the stored value rather than adding to it, unlike AddValue.
        SetValueAt(type->GetIndex(), CModifierEntry(value, type));
        return;
    }
    LogDataError(reader, CString("unknown modifier '") + reader.GetKey().text + "'");
    reader.SkipValue();
}

CString CModifier::GetName() const
{
    return CString();
}

CString CModifier::GetDescription() const
{
    CString text;
    for (const CModifierEntry& entry : m_values) {
        if (entry.value.GetRaw() == 0)
            continue;
        if (!text.IsEmpty())
            text += "\n";
        text += entry.type->GetLocalisedName() + ": " + entry.type->GetValueText(entry.value);
    }
    return text;
}

// Grown in one step: a new modifier would otherwise reallocate its values a
// dozen times on the way to the full count of types.
void CModifier::AddMissingTypes()
{
    // Entries already there keep their values; only the tail is filled, each zero bound to its
    // type. With nothing missing the call changes nothing.
    const int first = m_values.GetSize();
    const int count = GetModifierTypeCount();
    if (first < count) {
        m_values.SetSize(count);
        for (int index = first; index < count; ++index)
            m_values.SetAt(index, CModifierEntry(CFixedPoint(), GetModifierDefinition(index)));
    }
    // Rounds up to whole words: 64 types give 127 / 64 = 1 word, 65 give 128 / 64 = 2.
    const int words = (m_values.GetSize() + kBitsPerWord - 1) / kBitsPerWord;
    if (m_written.GetSize() < words)
        m_written.SetSize(words, 0);
}

void CModifier::SetValueAt(int typeIndex, const CModifierEntry& entry)
{
    m_values.SetAt(typeIndex, entry);
    const int word = typeIndex / kBitsPerWord;
    // Type 70 lands in word 1, bit 6. The bit is set even when the entry's value is zero.
    m_written.SetAt(word, m_written.GetAt(word) | std::uint64_t{1} << typeIndex % kBitsPerWord);
}

template <typename TVisit>
void CModifier::ForEachWritten(TVisit visit) const
{
    for (int word = 0; word < m_written.GetSize(); ++word) {
        // Each step drops the lowest set bit, so 1010 in binary visits 1, then 3. The word is
        // copied first, so a visitor may call SetValueAt on this modifier during the walk.
        for (std::uint64_t bits = m_written.GetAt(word); bits != 0; bits &= bits - 1)
            visit(word * kBitsPerWord + std::countr_zero(bits));
    }
}

void CModifier::Clear()
{
    // The values must be zeroed before the bits are: with the bits gone the walk would find
    // nothing and the old values would stay. The arrays keep their size and types.
    ForEachWritten([this](int index) {
        m_values.SetAt(index, CModifierEntry(CFixedPoint(), m_values.GetAt(index).type));
    });
    for (int word = 0; word < m_written.GetSize(); ++word)
        m_written.SetAt(word, 0);
    m_sources.RemoveAll();
}

CFixedPoint CModifier::GetValue(int typeIndex) const
{
    // Also covers a modifier that was never written, whose array is empty.
    if (typeIndex < 0 || typeIndex >= m_values.GetSize())
        return CFixedPoint();
    return m_values.GetAt(typeIndex).value;
}

void CModifier::AddValue(const CModifierEntry& entry)
{
    if (!entry.type->IsValid())
        return;
    AddMissingTypes();
    // Taken only after the growth above, which may move the entries.
    const CModifierEntry& current = m_values.GetAt(entry.type->GetIndex());
    SetValueAt(entry.type->GetIndex(), CModifierEntry(current.value + entry.value, current.type));
}

// Replaces the values together with their bits; the sources and the icon stay as they were. The
// other modifier may know fewer types, hence the growth at the end.
void CModifier::CopyValues(const CModifier& other)
{
    m_values = other.m_values;
    m_written = other.m_written;
    AddMissingTypes();
}

// An unwritten value is zero and stays zero.
void CModifier::Scale(CFixedPoint factor)
{
    ForEachWritten([this, factor](int index) {
        const CModifierEntry& entry = m_values.GetAt(index);
        SetValueAt(index, CModifierEntry(entry.value * factor, entry.type));
    });
}

// Adding the source's unwritten zeros would change nothing.
void CModifier::AddValuesOf(const CModifier& source)
{
    // An empty source leaves an empty total without arrays.
    if (source.m_values.GetSize() > 0)
        AddMissingTypes();
    const int count = std::min(m_values.GetSize(), source.m_values.GetSize());
    source.ForEachWritten([this, &source, count](int index) {
        if (index >= count)
            return;
        const CModifierEntry& entry = m_values.GetAt(index);
        SetValueAt(index, CModifierEntry(entry.value + source.m_values.GetAt(index).value, entry.type));
    });
}

// The values are added once, now, while the pointer is kept for the breakdown. A source that
// changes later alters the total only when that is rebuilt.
void CModifier::AddSource(const CModifier* source)
{
    AddValuesOf(*source);
    m_sources.Add(source);
}

// Sums wrap, so the sum's values added once equal each source's in turn.
void CModifier::AddSourcesSummedIn(const CModifier& sum)
{
    // The sum itself is not listed, only its sources, so it need not outlive this call.
    AddValuesOf(sum);
    for (const CModifier* source : sum.m_sources)
        m_sources.Add(source);
}

CString CModifier::GetValueText(int typeIndex, CFixedPoint scale) const
{
    // A modifier without values yet has no entry to take the type from, so the registered
    // definition is used.
    const CModifierDefinition* type =
        typeIndex < m_values.GetSize() ? m_values.GetAt(typeIndex).type : GetModifierDefinition(typeIndex);
    return GetName() + ": " + type->GetValueText(GetValue(typeIndex) * scale);
}

// Recurses down to modifiers without sources, each giving a line if its value is not zero. Values
// added directly to a modifier that has sources do not show, and the sources must not form a
// cycle.
CString CModifier::GetValueBreakdown(int typeIndex, CFixedPoint scale) const
{
    if (m_sources.GetSize() == 0)
        return GetValue(typeIndex).GetRaw() != 0 ? GetValueText(typeIndex, scale) : CString();

    CBreakdownText text;
    for (const CModifier* source : m_sources)
        text.Append(source->GetValueBreakdown(typeIndex, scale));
    return text.GetText();
}

// Only the sign of a value can matter, not its size. A positive factor scales each weight and
// ignores the sign; otherwise negative values count against the score. With factor 0, a positive
// local revolt risk and a negative maximum war exhaustion give (750 - 1000) / 2 = -125 raw, or
// -0.125.
CFixedPoint CModifier::GetScore(float factor) const
{
    const CFixedPoint fixedFactor(factor);
    CFixedPoint sum;
    int count = 0;
    for (int index = 0; index < m_values.GetSize(); ++index) {
        const int raw = m_values.GetAt(index).value.GetRaw();
        if (raw == 0)
            continue;
        const CFixedPoint weight = FromRaw(GetWeightOfType(index));
        if (factor > 0.0f)
            sum += weight * fixedFactor;
        else
            sum += raw < 0 ? weight.Negate() : weight;
        ++count;
    }
    // Without any non-zero value the score is 0, which also avoids dividing by zero.
    return FromRaw(count > 0 ? sum.GetRaw() / count : 0);
}

// Unlike GetScore this is a sum, not an average, and sizes count: outside the cases named below,
// 0.1 adds 2, or -2 for a percentage type.
CFixedPoint CModifier::GetWeight() const
{
    CFixedPoint weight;
    for (const CModifierEntry& entry : m_values) {
        if (entry.value.GetRaw() == 0)
            continue;
        switch (entry.type->GetIndex()) {
        case kModifierLocalRevoltRisk:
        case kModifierGlobalRevoltRisk:
            // A flat 0.5 for revolt risk, whatever its size or sign.
            weight += FromRaw(500);
            break;
        case kModifierLocalManpower:
        case kModifierLocalManpowerModifier:
        case kModifierGlobalManpowerModifier:
        case kModifierAttrition:
        case kModifierWarExhaustion:
        case kModifierMaxWarExhaustion:
        case kModifierFortLevel:
            weight += entry.value;
            break;
        default: {
            const CFixedPoint scaled = entry.value * CFixedPoint(20);
            weight += entry.type->IsPercentage() ? scaled.Negate() : scaled;
        }
        }
    }
    return weight;
}
