#pragma once

#include <memory>
#include <string>
#include <vector>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/text/textdatabase.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/token.h"
#include "source/common/datafile.h"
#include "source/common/localisedtext.h"
#include "source/economy/technology.h"
#include "source/script/effect.h"
#include "source/script/eventscope.h"
#include "source/script/trigger.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/map/provinceworld.h"
#include "tests/support/fixturepath.h"

// Scripts on the test world: its provinces owned as a small Europe, keys
// made as the lexer makes them and conditions read from text.
class CScriptWorldTest : public CProvinceWorldTest
{
protected:
    void SetUp() override
    {
        CProvinceWorldTest::SetUp();
        for (int id : {kWestmark, kNorthcape, kHighcrag})
            Own(id, kGer);
        for (int id : {kRiverbend, kMidfield})
            Own(id, kFra);
    }

    void TearDown() override
    {
        DestroyTechnologyDataBase();
        CProvinceWorldTest::TearDown();
    }

    // Technologies named like the region "northland" and the building "fort".
    static void LoadNamesakeTechnologies()
    {
        const std::string path = std::string(FixturesDir()) + "/script/technologies.txt";
        GetTechnologyDataBase().LoadFile(*OpenDataFile(path.c_str()));
    }

    void Own(int province, int country)
    {
        SetHolders(province, country, country);
        Country(country).AddOwnedProvince(province);
    }

    static CToken Keyword(int id, const char* text)
    {
        CToken token;
        return token.SetKeyword(id, text);
    }

    static CToken Word(const char* text)
    {
        CToken token;
        return token.SetString(text);
    }

    static CToken Number(int value)
    {
        CToken token;
        return token.SetInt(value);
    }

    static CEventScope CountryScope(int country, int seed = 0)
    {
        CEventScope scope(seed);
        scope.SetCountry(Tag(country));
        return scope;
    }

    // Reads the block and runs it in the scope; answers its description.
    static std::string Run(const std::string& text, CEventScope scope)
    {
        CEffect block;
        ReadFromText(block, text);
        block.Execute(scope, 0);
        return DescribeEffects(block, scope).GetCharPtr();
    }

    // The texts of the test world and of one file of the game's script
    // texts, in place of the world's alone.
    static void UseScriptTexts(const char* file)
    {
        std::string texts = ReadFileBytes(std::string(FixturesDir()) + "/world/localisation/map.csv");
        texts += ReadFileBytes(std::string(FixturesDir()) + "/../../game/localisation/" + file);
        CByteBuffer buffer;
        buffer.Append(texts.data(), static_cast<int>(texts.size()));
        SetTextDatabase(nullptr);
        CreateTextDatabase(buffer, 1);
    }

    static bool IsTrueIn(const std::string& text, CEventScope scope) { return ReadCondition(text)->IsTrue(scope); }

    // The line of the first condition of a text in Germany's scope.
    static std::string DescribeFirst(const std::string& text, bool negated)
    {
        CEventScope scope = CountryScope(kGer);
        return ReadCondition(text)->GetHead()->value->GetDescription(scope, negated, 0).GetCharPtr();
    }

    static std::string LocalText(const char* key)
    {
        return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key).GetCharPtr();
    }

    // The condition of a text, read as a plain block.
    static std::unique_ptr<CAndTrigger> ReadCondition(const std::string& text)
    {
        auto condition = std::make_unique<CAndTrigger>();
        ReadFromText(*condition, text);
        return condition;
    }
};

// The same, keeping the lines logged while a test runs.
class CLoggedScriptTest : public CScriptWorldTest
{
protected:
    void SetUp() override
    {
        CScriptWorldTest::SetUp();
        m_recorder = std::make_unique<CLogRecorder>();
    }

    void TearDown() override
    {
        m_recorder.reset();
        CScriptWorldTest::TearDown();
    }

    std::vector<std::string> Errors() const { return m_recorder->GetLines(LOG_ERROR); }

    // The class names of a block's children, in order.
    template <class TBlock>
    static std::vector<std::string> ClassNames(const TBlock& block)
    {
        std::vector<std::string> names;
        for (auto* node = block.GetHead(); node; node = node->next)
            names.emplace_back(node->value->GetClassName());
        return names;
    }

private:
    std::unique_ptr<CLogRecorder> m_recorder;
};
