/*
 * Loads the minister types and gives each a table of decay values, one per technology category.
 * The constructor sizes that table from the technology database, so the categories must be loaded
 * before the types, the null type included. ReadField fills the table from the decay block and
 * leaves other fields to the base class, and GetDescription turns the values that are not 0 into
 * coloured lines.
 */
#include "source/economy/ministertype.h"

#include <cstdint>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/platform/processholder.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/colourmark.h"
#include "source/common/fieldreading.h"
#include "source/common/localisedtext.h"
#include "source/economy/technology.h"

namespace {

CProcessHolder<CNullMinisterType> g_nullType;
std::unique_ptr<CMinisterTypeDataBase> g_types;

// The decay in percent with one decimal: 0.050 shows as "+5.0%".
CString DecayText(CFixedPoint decay)
{
    CFixedPoint percent;
    // Raw 50, which is 0.050, becomes 50 * 100000 / 1000 = 5000, which is 5.000 and prints as 5.0.
    // The product is formed in 64 bits because it would overflow an int from raw 21475 on.
    percent.SetRaw(static_cast<int>(std::int64_t{decay.GetRaw()} * 100000 / 1000));
    const CString number = CString::FromFixedPointDecimals(percent, 1);
    // A negative decay slows the loss and gets the good colour; its minus sign comes with the
    // number, while the plus has to be added.
    if (decay.GetRaw() < 0)
        return kColourGood + number + "%" + kColourEnd;
    return kColourBad + ("+" + number) + "%" + kColourEnd;
}

} // namespace

CMinisterType::CMinisterType(const CString& key, int index) : CPoliticalItem(key, index)
{
    m_decay.SetSize(GetTechnologyDataBase().GetNumberOfCategories());
}

void CMinisterType::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordDecay)
        ReadDecay(reader);
    else
        CPoliticalItem::ReadField(reader, key);
}

// Categories that were never loaded are passed over without a word.
void CMinisterType::ReadDecay(CTokenReader& reader)
{
    ReadEachField(reader, [this](CTokenReader& pairReader, int) {
        CFixedPoint value;
        pairReader.ReadFixedPoint(value);
        const CTechnologyCategory* category =
            GetTechnologyDataBase().GetCategoryByName(CString(pairReader.GetKey().text));
        // The size check matters for a category loaded after this type was made, as the table has
        // no place for it.
        if (category && category->GetIndex() < m_decay.GetSize())
            m_decay.SetAt(category->GetIndex(), value);
    });
}

CString CMinisterType::GetDescription() const
{
    CString text = CPoliticalItem::GetDescription();
    bool first = true;
    const CString decayName = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "DECAY");
    const CTechnologyDataBase& technologies = GetTechnologyDataBase();
    for (int index = 0; index < m_decay.GetSize(); ++index) {
        const CFixedPoint decay = m_decay.GetAt(index);
        // A decay of 0 has no effect and gets no line.
        if (decay.GetRaw() == 0)
            continue;
        // The extra line break separates the modifiers from the first decay line. It is left out
        // when there are no modifiers, and later lines need none because each ends with its own.
        if (first && !text.IsEmpty())
            text += "\n";
        first = false;
        text += technologies.GetCategory(index)->GetName() + " " + decayName + ": " + DecayText(decay) + "\n";
    }
    return text;
}

CMinisterType* GetNullMinisterType()
{
    return &g_nullType.Get();
}

void DestroyNullMinisterType()
{
    g_nullType.Release();
}

CMinisterTypeDataBase& GetMinisterTypeDataBase()
{
    // After DestroyMinisterTypeDataBase the next call makes a new, empty database.
    if (!g_types)
        g_types = std::make_unique<CMinisterTypeDataBase>();
    return *g_types;
}

void DestroyMinisterTypeDataBase()
{
    g_types.reset();
}

void LoadMinisterTypes(std::unique_ptr<CTokenReader> reader)
{
    CMinisterTypeDataBase& types = GetMinisterTypeDataBase();
    types.LoadEntries(*reader, GetNullMinisterType(),
                      [](const CString& key, int index) { return new CMinisterType(key, index); });
    types.LogItems("MinisterType");
}
