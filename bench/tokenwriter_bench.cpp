/*
 * Times writing a tree of 5,000 province records into a memory buffer, once as text and once in
 * the binary form. The records are made before the timing; each round empties the buffer and
 * writes from the root, passing through the WriteFields of world, province and building in turn.
 * Provinces take their ids from the ID system, which therefore has to run from before the first is
 * made until the last is gone.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/memchrpass.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/memoryfile.h"
#include "morvanelib/tokens/color.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "morvanelib/tokens/referenceobject.h"
#include "morvanelib/tokens/tokenwriter.h"

namespace {

// Keys looked up once, as classes hold their key ids as constants.
struct CBenchKeys
{
    int level = GetOrAddKeywordId("level");
    int progress = GetOrAddKeywordId("progress");
    int active = GetOrAddKeywordId("active");
    int name = GetOrAddKeywordId("name");
    int manpower = GetOrAddKeywordId("manpower");
    int baseTax = GetOrAddKeywordId("base_tax");
    int owner = GetOrAddKeywordId("owner");
    int yes = GetOrAddKeywordId("yes");
    int color = GetOrAddKeywordId("color");
    int adjacencies = GetOrAddKeywordId("adjacencies");
    int buildings = GetOrAddKeywordId("buildings");
    int building = GetOrAddKeywordId("building");
    int province = GetOrAddKeywordId("province");
};

const CBenchKeys& Keys()
{
    // Made on the first call, when the names are looked up or added; later calls return the same
    // ids without a lookup.
    static const CBenchKeys keys;
    return keys;
}

// A province-sized record: numbers, texts, an id, a colour and lists, with a
// few nested buildings, much like a save game's blocks.
class CBenchBuilding : public CPersistent
{
public:
    explicit CBenchBuilding(int level) : m_level(level) {}

    void WriteFields(CTokenWriter& writer) override
    {
        writer.WriteInt(Keys().level, m_level);
        writer.WriteFixedPoint(Keys().progress, CFixedPoint(m_level) / CFixedPoint(7));
        writer.WriteBool(Keys().active, m_level % 2 == 0);
    }

private:
    int m_level;
};

class CBenchProvince : public CReferenceObject
{
public:
    explicit CBenchProvince(int index) : CReferenceObject(CID::New()), m_index(index), m_colour(0.2f, 0.4f, 0.6f, 1)
    {
        // Eight numbers of its own for each province: index 2 gets 16 to 23.
        for (int neighbour = 0; neighbour < 8; ++neighbour)
            m_neighbours.Add(index * 8 + neighbour);
        for (int level = 0; level < 3; ++level)
            m_buildings.Add(new CBenchBuilding(index + level));
    }
    ~CBenchProvince() override
    {
        // The array holds bare pointers made with new in the constructor, so the province has to
        // delete them itself.
        for (CBenchBuilding* building : m_buildings)
            delete building;
    }

    void WriteFields(CTokenWriter& writer) override
    {
        // The base class writes its own fields ahead of those of the province.
        CReferenceObject::WriteFields(writer);
        writer.WriteString(Keys().name, "Province of the northern marches");
        writer.WriteInt(Keys().manpower, m_index * 13);
        writer.WriteFixedPoint(Keys().baseTax, CFixedPoint(m_index % 97) / CFixedPoint(3));
        writer.WriteKeyword(Keys().owner, Keys().yes);
        writer.WriteObject(Keys().color, m_colour);
        writer.WriteIntVector(Keys().adjacencies, m_neighbours);
        writer.WriteObjectVector(Keys().buildings, m_buildings, Keys().building);
    }

private:
    int m_index;
    CColor m_colour;
    CArray<int> m_neighbours;
    CArray<CBenchBuilding*> m_buildings;
};

class CBenchWorld : public CPersistent
{
public:
    CBenchWorld()
    {
        InitIDSystem(0, 1);
        for (int index = 0; index < 5000; ++index)
            m_provinces.push_back(std::make_unique<CBenchProvince>(index));
    }
    ~CBenchWorld() override
    {
        // Members are destroyed only after this body, so without the clear the provinces would
        // outlive the ID system.
        m_provinces.clear();
        ShutdownIDSystem();
    }

    void WriteFields(CTokenWriter& writer) override
    {
        for (const auto& province : m_provinces)
            writer.WriteObject(Keys().province, *province);
    }

private:
    std::vector<std::unique_ptr<CBenchProvince>> m_provinces;
};

// Save games are written as text, commands and game state for other machines
// in the binary form.
void WriteWorld(benchmark::State& state, bool binary)
{
    CBenchWorld world;
    CByteBuffer buffer(1 << 22);
    for (auto _ : state) {
        // Each round starts from an empty buffer; otherwise the output of all rounds would pile
        // up.
        buffer.Resize(0);
        {
            // The inner scope ends the writer before the buffer is looked at, and its destruction
            // counts towards the round.
            CTokenWriter writer(new CMemoryFile(&buffer, true, binary ? 0 : 1));
            writer.WriteRoot(world);
        }
        benchmark::DoNotOptimize(buffer.GetData());
    }
    // The size is that of the last round, which stands for all of them because the same unchanged
    // tree is written each time.
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(buffer.GetSize()));
    ReportMemchrRatio(state, buffer.GetData(), buffer.GetSize(), buffer.GetSize());
}

void BM_WriteTreeAsText(benchmark::State& state)
{
    WriteWorld(state, false);
}
BENCHMARK(BM_WriteTreeAsText)->Unit(benchmark::kMillisecond);

void BM_WriteTreeAsBinary(benchmark::State& state)
{
    WriteWorld(state, true);
}
BENCHMARK(BM_WriteTreeAsBinary)->Unit(benchmark::kMillisecond);

} // namespace
