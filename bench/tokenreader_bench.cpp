/*
 * Times the lexing and reading of one generated save game of about 32 MiB. The text is made once
 * and shared, be it from memory, through a temporary file or turned into binary tokens. The lexing
 * benchmarks just count tokens, while the reading ones put a token reader on the lexer and build a
 * tree of blocks; both report their speed against the size of the text. A last benchmark times the
 * keyword lookup by itself.
 */
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/memchrpass.h"
#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/memoryfile.h"
#include "morvanelib/tokens/binarylexer.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "morvanelib/tokens/persistent.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "tests/morvanelib/io/tempdirectory.h"

namespace
{

// Text shaped like a save game: country blocks keyed by tag, armies of
// divisions with ids, names, dates, fixed-point values and province paths.
class CSaveGameText
{
public:
    explicit CSaveGameText(int targetBytes)
    {
        m_text.reserve(targetBytes + 4096);
        m_text += "date = 1936.1.1\nplayer = \"GER\"\n";
        // The size is tested between countries, so the text ends a little past the target, with
        // its last block closed.
        for (int country = 0; static_cast<int>(m_text.size()) < targetBytes; ++country)
            AddCountry(country);
    }

    const std::string& GetText() const { return m_text; }

private:
    // A generator with a fixed start, so that runs are comparable. It yields 15 bits, 0 to 32767;
    // the first value is 16838.
    int Next() { return static_cast<int>((m_seed = m_seed * 1103515245u + 12345u) >> 16 & 0x7FFF); }

    void Line(int depth, const std::string& line)
    {
        m_text.append(depth, '\t').append(line) += "\n";
    }

    std::string Fixed()
    {
        // Adding 100 keeps three digits after the point without padding: 5 and 42 give 5.142.
        return std::to_string(Next() % 100) + "." + std::to_string(100 + Next() % 900);
    }

    void AddCountry(int country)
    {
        // The country number in base 26 with the lowest digit first: 30 is 4 + 1 * 26 and gives
        // EBA. Tags repeat only after 17,576 countries.
        const std::string tag = {static_cast<char>('A' + country % 26),
                                 static_cast<char>('A' + country / 26 % 26),
                                 static_cast<char>('A' + country / 676 % 26)};
        Line(0, tag + " = {");
        Line(1, "tag = " + tag);
        Line(1, "capital = " + std::to_string(Next()));
        Line(1, "tolerance = " + Fixed());
        Line(1, "name = \"Country of " + tag + "\"");
        Line(1, "last_election = 1932.11." + std::to_string(1 + Next() % 28));
        Line(1, "flags = { " + std::to_string(Next()) + " " + std::to_string(Next()) + " }");
        for (int army = 0; army < 8; ++army)
            AddArmy(army);
        Line(0, "}");
    }

    void AddArmy(int army)
    {
        Line(1, "army = {");
        Line(2, "id = { id = " + std::to_string(Next()) + " type = 4713 }");
        Line(2, "name = \"" + std::to_string(army + 1) + ". Armee\"");
        Line(2, "location = " + std::to_string(Next()));
        for (int division = 0; division < 6; ++division)
        {
            Line(2, "division = {");
            Line(3, "id = { id = " + std::to_string(Next()) + " type = 4713 }");
            Line(3, "name = \"" + std::to_string(Next() % 300) + ". Infanterie-Division\"");
            Line(3, "strength = " + Fixed());
            Line(3, "organisation = " + Fixed());
            Line(3, "experience = " + Fixed());
            Line(3, "model = " + std::to_string(Next() % 10));
            Line(3, "path = { " + std::to_string(Next()) + " " + std::to_string(Next()) + " }");
            Line(2, "}");
        }
        Line(1, "}");
    }

    std::string m_text;
    unsigned int m_seed = 1;
};

const std::string& SaveGame()
{
    // Built on the first call and kept for the whole run. Callers fetch it before their loops, so
    // that making it is not timed.
    static const CSaveGameText text(32 << 20);
    return text.GetText();
}

// The save game in a temporary file, removed at the end.
class CSaveGameFile
{
public:
    CSaveGameFile() { WriteFileBytes(GetPath().GetCharPtr(), SaveGame()); }

    CString GetPath() const { return (m_directory / "save.txt").c_str(); }

private:
    CTempDirectory m_directory;
};

// Reads every block as a nested object, lists and ids with their readers,
// numbers as integers or fixed point, other values as strings.
class CSaveBlock : public CPersistent
{
public:
    void ReadField(CTokenReader& reader, int key) override
    {
        const CToken& value = reader.GetValue();
        // Lists and ids open with a brace as well, so they are picked out by key before the brace
        // test below, which would take them for nested blocks.
        if (key == 840 || key == 542)
            reader.ReadIntList(m_numbers);
        else if (key == 11)
            m_id = reader.ReadID();
        else if (value.type == kTokenOpenBrace)
        {
            // The parent owns the child, and reading it comes back to this method one level
            // deeper: country, army, division.
            m_children.push_back(std::make_unique<CSaveBlock>());
            reader.ReadObject(m_children.back().get());
        }
        else if (value.type == kTokenNumber && std::strchr(value.text, '.'))
            reader.ReadFixedPoint(m_fixed);
        else if (value.type == kTokenNumber)
            reader.ReadInt(m_int);
        else
            reader.ReadString(m_text);
    }

private:
    CList<int> m_numbers;
    CID m_id;
    CFixedPoint m_fixed;
    int m_int = 0;
    CString m_text;
    std::vector<std::unique_ptr<CSaveBlock>> m_children;
};

void SetBytes(benchmark::State& state)
{
    const std::string& text = SaveGame();
    // Called after the loop, when the iteration count is final. The size is that of the text,
    // whichever form was read.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
    ReportMemchrRatio(state, text.data(), text.size(), static_cast<double>(text.size()));
}

// The save game's tokens in the binary form, as a joining machine gets them.
const CByteBuffer& BinarySaveGame()
{
    static const CByteBuffer binary = [] {
        CByteBuffer text;
        text.Append(SaveGame().data(), static_cast<int>(SaveGame().size()));
        CByteBuffer bytes;
        // The last argument of CMemoryFile is 1 for text and 0 for the binary form, the one before
        // it true for writing. Each token passes straight from the lexer to the writer, so both
        // forms hold the same sequence.
        CTextLexer lexer(new CMemoryFile(&text, false, 1));
        CTokenWriter writer(new CMemoryFile(&bytes, true, 0));
        while (lexer.NextToken())
            writer.WriteValueToken(lexer.GetToken());
        return bytes;
    }();
    return binary;
}

// The rvalue reference lets callers pass a temporary, which lives until the call returns; making
// and destroying the lexer thus falls within the timed round.
void LexAll(CLexer&& lexer)
{
    int tokens = 0;
    while (lexer.NextToken())
        ++tokens;
    // Using the count keeps the optimiser from dropping the work whose result nobody reads.
    benchmark::DoNotOptimize(tokens);
}

void ReadAll(CLexer* lexer)
{
    CTokenReader reader(lexer, CString("UNNAMED_SESSION"));
    // The root block takes the top-level fields, date, player and countries. It is made anew in
    // each call, so freeing the whole tree is timed too.
    CSaveBlock root;
    root.Read(reader);
    benchmark::DoNotOptimize(reader.IsOk());
}

void BM_LexSaveGameFile(benchmark::State& state)
{
    // The file is written before the loop, while opening and reading it belong to each round.
    const CSaveGameFile file;
    for (auto _ : state)
        LexAll(CTextLexer(file.GetPath()));
    SetBytes(state);
}
BENCHMARK(BM_LexSaveGameFile)->Unit(benchmark::kMillisecond);

void BM_LexSaveGameMemory(benchmark::State& state)
{
    CByteBuffer bytes;
    bytes.Append(SaveGame().data(), static_cast<int>(SaveGame().size()));
    for (auto _ : state)
        LexAll(CTextLexer(new CMemoryFile(&bytes, false, 1)));
    SetBytes(state);
}
BENCHMARK(BM_LexSaveGameMemory)->Unit(benchmark::kMillisecond);

// Counted in bytes of the text the tokens stand for, so that it compares
// with the text lexer and with the pass over that text: the binary bytes hold
// few line feeds, and a pass over them measures only memory bandwidth.
void BM_LexSaveGameBinary(benchmark::State& state)
{
    CByteBuffer bytes = BinarySaveGame();
    for (auto _ : state)
        LexAll(CBinaryLexer(new CMemoryFile(&bytes, false, 0)));
    SetBytes(state);
}
BENCHMARK(BM_LexSaveGameBinary)->Unit(benchmark::kMillisecond);

void BM_ReadSaveGameMemory(benchmark::State& state)
{
    CByteBuffer bytes;
    bytes.Append(SaveGame().data(), static_cast<int>(SaveGame().size()));
    for (auto _ : state)
        ReadAll(new CTextLexer(new CMemoryFile(&bytes, false, 1)));
    SetBytes(state);
}
BENCHMARK(BM_ReadSaveGameMemory)->Unit(benchmark::kMillisecond);

void BM_ReadSaveGameFile(benchmark::State& state)
{
    const CSaveGameFile file;
    for (auto _ : state)
        ReadAll(new CTextLexer(file.GetPath()));
    SetBytes(state);
}
BENCHMARK(BM_ReadSaveGameFile)->Unit(benchmark::kMillisecond);

// The lexer looks up every word that is no number; most are keywords.
void BM_FindKeywordId(benchmark::State& state)
{
    const char* const words[] = {"country",   "tolerance",  "organisation", "GER",
                                 "division",  "experience", "Infanterie",   "last_election",
                                 "tickstamp", "id"};
    // The keyword tree is set up ahead of the loop, so that the rounds time lookups alone.
    InitKeywordTree();
    for (auto _ : state)
    {
        int found = 0;
        for (const char* word : words)
            found += FindKeywordId(word).value_or(0);
        benchmark::DoNotOptimize(found);
    }
    // Ten is the number of words in the array and has to change with it.
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_FindKeywordId);

} // namespace
