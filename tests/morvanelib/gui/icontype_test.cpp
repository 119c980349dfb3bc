/*
 * Checks how icon types are read: their defaults, their keys, and which of two competing keys
 * wins. Most layouts are text read through CReadGui. The 3D position needs a binary stream
 * instead, which BinaryIcon writes and wraps in a reader for a manager that the test makes itself.
 * In both competing pairs, sprite against mesh and 2D against 3D position, the key read last
 * decides.
 */
#include "morvanelib/gui/icontype.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "morvanelib/tokens/binarylexer.h"
#include "morvanelib/tokens/keywordids.h"
#include "tests/morvanelib/gui/guireading.h"
#include "tests/morvanelib/tokens/writtenbytes.h"

namespace {

TEST(IconTypeTest, KeysAndDefaults)
{
    const CReadGui read(R"(guitypes = {
        iconType = { name = "plain" }
        iconType = { name = "full" spriteType = "GFX_flag" position = { x = 3 y = 4 } scale = 0.5
            orientation = CENTER_DOWN frame = 3 rotation = 1.25 }
    })");
    // Scale and frame default to 1, not 0, so an icon that sets neither is drawn at full size with
    // its first frame.
    EXPECT_EQ(read.Describe("plain"),
              "CIconType \"plain\"\n  spriteType = \"\"\n  position = 0 0\n  3dposition = 0 0 0\n"
              "  scale = 1\n  orientation = 0\n  frame = 1\n  rotation = 0\n  3d = no\n");
    // CENTER_DOWN is orientation number 6.
    EXPECT_EQ(read.Describe("full"),
              "CIconType \"full\"\n  spriteType = \"GFX_flag\"\n  position = 3 4\n"
              "  3dposition = 0 0 0\n  scale = 0.5\n  orientation = 6\n  frame = 3\n"
              "  rotation = 1.25\n  3d = no\n");
}

TEST(IconTypeTest, TheSpriteOrMeshReadLastIsKept)
{
    const CReadGui read(R"(guitypes = {
        iconType = { name = "a" buttonMesh = "mesh" spriteType = "sprite" }
        iconType = { name = "b" spriteType = "sprite" buttonMesh = "mesh" }
    })");
    // Both keys fill the same field, so GetSpriteType returns the mesh's name when buttonMesh
    // comes last.
    EXPECT_EQ(dynamic_cast<CIconType*>(read.gui.FindType("a"))->GetSpriteType().GetString(), "sprite");
    EXPECT_EQ(dynamic_cast<CIconType*>(read.gui.FindType("b"))->GetSpriteType().GetString(), "mesh");
}

// The text lexer reads "3dposition" as a number, so only the binary form
// carries the key.
std::unique_ptr<CTokenReader> BinaryIcon(const std::function<void(CTokenWriter&)>& positions)
{
    // Writes the same nesting as a text layout: guitypes, then one iconType block. The callback
    // runs between the name and the end of the inner block, so the keys it writes belong to the
    // icon.
    const std::string bytes = Written(true, [&](CTokenWriter& writer) {
        writer.WriteKey(kKeywordGuitypes);
        writer.BeginBlock();
        writer.WriteKey(kKeywordIconType);
        writer.BeginBlock();
        writer.WriteString(kKeywordName, CString("icon"));
        positions(writer);
        writer.EndBlock();
        writer.EndBlock();
    });
    return std::make_unique<CTokenReader>(new CBinaryLexer(MakeBinarySource(bytes)),
                                          CString("UNNAMED_SESSION"));
}

TEST(IconTypeTest, ThePositionReadLastDecidesBetween2dAnd3d)
{
    // The cases below capture this array by reference, so it has to outlive their calls.
    CArray<int> triple;
    for (int value : {7, 8, 9})
        triple.Add(value);
    struct Case {
        const char* name;
        std::function<void(CTokenWriter&)> write;
        bool is3d;
    };
    // Both cases write the same two keys and differ in their order alone, so a different result
    // can come only from which was read last.
    const Case cases[] = {
        {"3d then 2d",
         [&](CTokenWriter& writer) {
             writer.WriteIntVector(kKeyword3dposition, triple);
             writer.WritePoint(kKeywordPosition, 1, 2);
         },
         false},
        {"2d then 3d",
         [&](CTokenWriter& writer) {
             writer.WritePoint(kKeywordPosition, 1, 2);
             writer.WriteIntVector(kKeyword3dposition, triple);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh manager for each case, since both icons are called "icon" and the lookup must
        // not find the one before.
        CGui gui(nullptr);
        auto reader = BinaryIcon(c.write);
        // Reading is enough here: the icon has no parent to resolve, and the choice between 2D and
        // 3D is made while the keys are read.
        gui.Read(*reader);
        EXPECT_TRUE(reader->IsOk()) << reader->GetErrorText().GetString();
        const auto* icon = dynamic_cast<CIconType*>(gui.FindType("icon"));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->Is3d(), c.is3d);
    }
}

TEST(IconTypeTest, TextFilesCannotName3dPositions)
{
    const CReadGui read(R"(guitypes = { iconType = { name = "i"
        position = { x = 1 y = 2 } 3dposition = { 7 8 9 } } })");
    // The key is passed over without an error, so a text layout that has it still loads and its
    // icon stays 2D.
    EXPECT_TRUE(read.reader->IsOk()) << read.reader->GetErrorText().GetString();
    EXPECT_FALSE(dynamic_cast<CIconType*>(read.gui.FindType("i"))->Is3d());
}

}  // namespace
