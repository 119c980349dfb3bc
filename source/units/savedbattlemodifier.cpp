/*
 * Saves and reloads one battle modifier as a block of its own. Both directions go through a small
 * adapter that gives the plain struct the field-by-field form the token reader and writer work
 * with. Writing wraps a copy of the modifier; reading fills a default one and checks its kind
 * before handing it out, so a caller gets a modifier of a known kind or none.
 */
#include "source/units/savedbattlemodifier.h"

#include "morvanelib/tokens/blockvalue.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/persistent.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/combat/battlemodifierkinds.h"
#include "source/common/datafile.h"

namespace {

class CBattleModifierBlock : public CPersistent
{
public:
    explicit CBattleModifierBlock(const CSavedBattleModifier& modifier = {}) : m_modifier(modifier) {}

    const CSavedBattleModifier& GetModifier() const { return m_modifier; }

    void WriteFields(CTokenWriter& writer) override
    {
        writer.WriteInt(kKeywordType, m_modifier.kind);
        writer.WriteFixedPoint(kKeywordAttack, m_modifier.attack);
        writer.WriteFixedPoint(kKeywordDefence, m_modifier.defence);
    }

    void ReadField(CTokenReader& reader, int key) override
    {
        if (key == kKeywordType)
            reader.ReadInt(m_modifier.kind);
        else if (key == kKeywordAttack)
            reader.ReadFixedPoint(m_modifier.attack);
        else if (key == kKeywordDefence)
            reader.ReadFixedPoint(m_modifier.defence);
        else
            CPersistent::ReadField(reader, key);
    }

private:
    CSavedBattleModifier m_modifier;
};

} // namespace

void WriteBattleModifier(CTokenWriter& writer, const CSavedBattleModifier& modifier)
{
    CBattleModifierBlock block(modifier);
    writer.WriteObject(kKeywordModifier, block);
}

std::optional<CSavedBattleModifier> ReadBattleModifier(CTokenReader& reader, const CString& ownerName)
{
    CBattleModifierBlock block;
    if (!ReadBlockInto(reader, block))
        return std::nullopt;
    const int kind = block.GetModifier().kind;
    // A block that names no type keeps the struct's default kind of -1 and is refused here, like a
    // kind at or above the count.
    if (kind < 0 || kind >= kBattleModifierKindCount) {
        LogDataError(reader, "battle modifier kind " + CString::FromInt(kind) + " of " + ownerName);
        return std::nullopt;
    }
    return block.GetModifier();
}
