/*
 * Measures loading one generated model in two ways: decoding its cache bytes and parsing its text.
 * Both benchmarks make their input from MakeModel once, before the timed loop. Each round then
 * fills a new CAnimationData, so the two times can be compared.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "morvanelib/graphics/animationcache.h"
#include "morvanelib/graphics/animationdata.h"
#include "morvanelib/io/memoryfile.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "tests/morvanelib/io/bufferbytes.h"
#include "tests/morvanelib/tokens/textsource.h"

namespace
{
constexpr int kFrames = 40;
constexpr int kVertices = 3000;

// 40 frames of 3,000 vertices over 1,000 triangles, with one locator.
std::unique_ptr<CAnimationData> MakeModel()
{
    auto data = std::make_unique<CAnimationData>();
    data->SetSpeed(10.0f);
    data->SetTextureFile("tank.tga");
    CArray<unsigned short> indices;
    // The indices run 0 to 2,999 with none shared, so each three make a triangle of their own. A
    // count above 65,536 would wrap in the cast to unsigned short.
    for (int index = 0; index < kVertices; ++index)
        indices.Add(static_cast<unsigned short>(index));
    for (int frame = 0; frame < kFrames; ++frame)
    {
        CArray<float> vertices;
        // Index 100 in frame 2 gives 3 * 0.125 + 2 = 2.375, so the same vertex differs from frame
        // to frame.
        for (int index = 0; index < kVertices * CAnimationFrame::kFloatsPerVertex; ++index)
            vertices.Add(static_cast<float>(index % 97) * 0.125f + static_cast<float>(frame));
        data->AddFrame(std::make_unique<CAnimationFrame>(std::move(vertices), indices, kVertices / 3,
                                                         std::map<CString, glm::mat4>{{"fire", glm::mat4(1.0f)}}));
    }
    return data;
}

// Goal: under 5 ms for reading the cache, and at least 20 times less than
// parsing the text (BM_ParseAnimationText).
void BM_ReadAnimationCache(benchmark::State& state)
{
    std::vector<std::uint8_t> bytes;
    EncodeAnimationCache(*MakeModel(), bytes);
    for (auto _ : state)
    {
        CAnimationData data;
        benchmark::DoNotOptimize(DecodeAnimationCache(bytes, data));
    }
}
BENCHMARK(BM_ReadAnimationCache)->Unit(benchmark::kMillisecond);

void BM_ParseAnimationText(benchmark::State& state)
{
    CByteBuffer buffer;
    {
        // The writer's block ends before Bytes reads the buffer, so the text is taken only once
        // writing is over.
        CTokenWriter writer(new CMemoryFile(&buffer, true, 1));
        MakeModel()->WriteFields(writer);
    }
    const std::string text = Bytes(buffer);
    for (auto _ : state)
    {
        CAnimationData data;
        // Making the lexer and reader is part of the timed work.
        CTokenReader reader(new CTextLexer(MakeTextSource(text)), CString("UNNAMED_SESSION"));
        data.Read(reader);
        benchmark::DoNotOptimize(data.GetFrames().size());
    }
}
BENCHMARK(BM_ParseAnimationText)->Unit(benchmark::kMillisecond);
} // namespace
