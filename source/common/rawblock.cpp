/*
 * Keeps a block as a list of entries and writes it back in the same order. Read tells pairs from
 * bare values by looking one token ahead, and a nested block becomes a CRawBlock of its own, so
 * depth is handled by recursion.
 */
#include "source/common/rawblock.h"

#include "morvanelib/tokens/lexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"

namespace {

// The end of the input counts too, so a block without its closing brace still ends the loop in
// Read.
bool EndsBlock(const CToken& token)
{
    return token.type == kTokenCloseBrace || token.type == kTokenEnd;
}

} // namespace

void CRawBlock::Read(CTokenReader& reader)
{
    Clear();
    CLexer& lexer = *reader.GetLexer();
    for (;;) {
        lexer.Peek();
        if (EndsBlock(lexer.GetToken()))
            break;
        lexer.NextToken();
        CEntry entry;
        // Copied before the next Peek, after which GetToken answers the token ahead.
        entry.first = lexer.GetToken();
        lexer.Peek();
        if (lexer.GetToken().type == kTokenEquals) {
            lexer.NextToken();
            lexer.Peek();
            // For "key = }" the pair is dropped and the brace left unread, so the next pass ends
            // the block on it.
            if (EndsBlock(lexer.GetToken())) {
                reader.SetMalformed();
                continue;
            }
            lexer.NextToken();
            entry.pair = true;
            ReadValue(reader, entry, lexer.GetToken());
        } else {
            ReadValue(reader, entry, entry.first);
        }
        m_entries.Add(entry);
    }
    // Takes the closing brace, which the loop only peeked at.
    lexer.NextToken();
}

// Adds to the kept entries without clearing them, unlike Read.
void CRawBlock::KeepPair(CTokenReader& reader)
{
    CEntry entry;
    entry.first = reader.GetKey();
    entry.pair = true;
    ReadValue(reader, entry, reader.GetValue());
    m_entries.Add(entry);
}

void CRawBlock::ReadValue(CTokenReader& reader, CEntry& entry, const CToken& token)
{
    entry.value = token;
    if (token.type != kTokenOpenBrace)
        return;
    auto block = std::make_shared<CRawBlock>();
    reader.ReadObject(block.get());
    entry.block = block;
}

void CRawBlock::WriteFields(CTokenWriter& writer)
{
    bool inList = false;
    for (const CEntry& entry : m_entries)
        WriteEntry(writer, entry, inList);
    if (inList)
        writer.WriteTokenId(kTokenLineBreak);
}

// Bare values of a list share one line.
void CRawBlock::WriteEntry(CTokenWriter& writer, const CEntry& entry, bool& inList)
{
    // For the entries 1, 2 and a = 3, the values 1 and 2 share a line, which is broken before the
    // pair is written.
    const bool listValue = !entry.pair && !entry.block;
    if (inList && !listValue) {
        writer.WriteTokenId(kTokenLineBreak);
        inList = false;
    }
    if (!inList)
        writer.WriteIndent();
    if (listValue) {
        writer.WriteValueToken(entry.value);
        writer.WriteTokenId(kTokenSpace);
        inList = true;
        return;
    }
    if (entry.pair) {
        writer.WriteValueToken(entry.first);
        writer.WriteTokenId(kTokenEquals);
    }
    if (entry.block) {
        entry.block->Write(writer);
        return;
    }
    writer.WriteValueToken(entry.value);
    writer.WriteTokenId(kTokenLineBreak);
}
