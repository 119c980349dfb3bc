/*
 * Checks that a division template reads brigade keys from a token block, keeps their order and
 * writes them back byte for byte. The fixture first loads three types into the global subunit
 * database, because the template resolves its keys there and drops those it cannot find. Blocks
 * pass through Read and Write in text or binary form, and Keys turns the resulting brigade list
 * into strings to compare. TearDown frees the database, so each test starts from freshly loaded
 * types.
 */
#include "source/units/divisiontemplate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/common/rawblock.h"
#include "source/units/subunitdatabase.h"
#include "tests/source/common/blockbytes.h"

namespace {

std::string Write(CPersistent& block, bool binary = false)
{
    return WriteNamedBlock("GER_INFANTRY", block, binary);
}

void Read(CPersistent& block, const std::string& bytes, bool binary = false)
{
    ReadBlockBytes(block, bytes, binary);
}

std::vector<std::string> Keys(const CDivisionTemplate& divisionTemplate)
{
    std::vector<std::string> keys;
    // The list has one node per brigade, so a type held twice gives its key twice.
    for (auto* node = divisionTemplate.GetBrigades().GetHead(); node; node = node->next)
        keys.push_back(node->value->GetKey().GetString());
    return keys;
}

// Three brigade types, "infantry" being also a keyword of the token format.
class DivisionTemplateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Read(m_types, "types = { infantry = { type = land } artillery_brigade = { type = land }"
                      " destroyer = { type = naval } }");
    }

    void TearDown() override { FreeSubUnitDataBase(); }

private:
    // Hands every pair of a block to the database as one file's types.
    struct CTypes : CPersistent
    {
        void Read(CTokenReader& reader) override { GetSubUnitDataBase().LoadFile(reader); }
    } m_types;
};

TEST_F(DivisionTemplateTest, ReadsKnownTypeKeysInOrderAndDropsOthers)
{
    struct Case
    {
        const char* block;
        std::vector<std::string> keys;
    };
    // The unknown word tank and the number 12 drop out without stopping the read, which leaves
    // destroyer and infantry. The last block has no closing brace: the end of the input closes it
    // and destroyer is kept.
    const Case cases[] = {
        {"t = { infantry infantry artillery_brigade }", {"infantry", "infantry", "artillery_brigade"}},
        {"t = { tank destroyer 12 infantry }", {"destroyer", "infantry"}},
        {"t = { }", {}},
        {"t = { destroyer", {"destroyer"}},
    };
    for (const Case& c : cases) {
        CDivisionTemplate divisionTemplate("GER_INFANTRY");
        Read(divisionTemplate, c.block);
        EXPECT_EQ(Keys(divisionTemplate), c.keys) << c.block;
        EXPECT_EQ(divisionTemplate.GetName(), CString("GER_INFANTRY"));
    }
}

TEST_F(DivisionTemplateTest, ReadingReplacesTheBrigades)
{
    CDivisionTemplate divisionTemplate;
    Read(divisionTemplate, "t = { destroyer destroyer }");
    Read(divisionTemplate, "t = { infantry }");
    EXPECT_EQ(Keys(divisionTemplate), std::vector<std::string>{"infantry"});
}

// A save written before the template knew its types reads back and writes
// the same bytes, in text and in binary.
TEST_F(DivisionTemplateTest, WritesWhatTheKeptBlockWrote)
{
    const std::string saved = "GER_INFANTRY = { infantry artillery_brigade infantry destroyer }\n";
    for (const bool binary : {false, true}) {
        CRawBlock kept;
        Read(kept, saved);
        // The raw block's output serves both as the reference and as the template's input, so the
        // binary pass compares binary with binary.
        const std::string before = Write(kept, binary);
        CDivisionTemplate divisionTemplate;
        Read(divisionTemplate, before, binary);
        EXPECT_EQ(Write(divisionTemplate, binary), before) << binary;
    }
    CDivisionTemplate empty;
    CRawBlock keptEmpty;
    Read(keptEmpty, "GER_INFANTRY = { }");
    EXPECT_EQ(Write(empty), Write(keptEmpty));
}

TEST_F(DivisionTemplateTest, AssignmentTakesANameOfTwoCharactersOrMore)
{
    struct Case
    {
        const char* otherName;
        const char* name;
    };
    // With zero or one character OLD stays in place; from two on the name is copied. The brigades
    // are replaced whatever the name's length.
    const Case cases[] = {{"", "OLD"}, {"X", "OLD"}, {"XY", "XY"}, {"GER_ARMOR", "GER_ARMOR"}};
    for (const Case& c : cases) {
        CDivisionTemplate other(c.otherName);
        Read(other, "t = { destroyer infantry }");
        CDivisionTemplate divisionTemplate("OLD");
        Read(divisionTemplate, "t = { artillery_brigade }");
        divisionTemplate = other;
        EXPECT_EQ(divisionTemplate.GetName(), CString(c.name)) << c.otherName;
        EXPECT_EQ(Keys(divisionTemplate), (std::vector<std::string>{"destroyer", "infantry"}));
    }
}

} // namespace
