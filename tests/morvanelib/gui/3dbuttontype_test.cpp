/*
 * Writes 3D button types in the binary token form, reads them back through CGui and checks what
 * they hold. The first test compares a full type with its text description, so a key that is lost,
 * changed or out of order shows up. The second reads a child and its parent and runs ForEachType
 * before it looks at the tooltip texts.
 */
#include "morvanelib/gui/3dbuttontype.h"

#include <gtest/gtest.h>

#include <string>

#include "morvanelib/tokens/binarylexer.h"
#include "morvanelib/tokens/keywordids.h"
#include "tests/morvanelib/gui/guireading.h"
#include "tests/morvanelib/tokens/writtenbytes.h"

namespace {

// Only the binary form carries the keyword; its texts stay keys.
TEST(C3dButtonTypeTest, ReadsItsKeysFromTheBinaryForm)
{
    CArray<int> triple;
    for (int value : {1, 2, 3})
        triple.Add(value);
    const std::string bytes = Written(true, [&](CTokenWriter& writer) {
        writer.WriteKey(kKeywordGuitypes);
        writer.BeginBlock();
        writer.WriteKey(kKeyword3dButtonType);
        writer.BeginBlock();
        writer.WriteString(kKeywordName, CString("globe"));
        writer.WriteString(kKeywordButtonMesh, CString("globe_mesh"));
        writer.WriteString(kKeywordTextureFile, CString("globe.dds"));
        // A negative coordinate must survive the way through the binary form.
        writer.WritePoint(kKeywordPosition, -1, 4);
        writer.WriteIntVector(kKeyword3dposition, triple);
        writer.WriteString(kKeywordButtonText, CString("GLOBE_TEXT"));
        writer.WriteString(kKeywordButtonFont, CString("vera_12"));
        writer.WriteString(kKeywordTooltip, CString("ToolTip"));
        writer.WriteString(kKeywordTooltipText, CString("GLOBE_TIP"));
        writer.WriteString(kKeywordDelayedTooltipText, CString("GLOBE_LATE"));
        writer.WriteString(kKeywordParent, CString("base"));
        writer.EndBlock();
        writer.EndBlock();
    });
    // Reading types and finding them by name works on a manager built with a null argument.
    CGui gui(nullptr);
    CTokenReader reader(new CBinaryLexer(MakeBinarySource(bytes)), CString("UNNAMED_SESSION"));
    gui.Read(reader);
    EXPECT_TRUE(reader.IsOk()) << reader.GetErrorText().GetString();
    const CGuiType* type = gui.FindType("globe");
    // The cast gives null both for a type that was not found and for one of another class, so this
    // one check guards the uses of type below.
    ASSERT_NE(dynamic_cast<const C3dButtonType*>(type), nullptr);
    CGuiTypeDescription description;
    description.Type(*type);
    // The description lists the keys in a fixed order. The texts appear as the keys that were
    // written, GLOBE_TEXT for one, not as translated words.
    EXPECT_EQ(description.GetText().GetString(),
              "C3dButtonType \"globe\"\n  buttonMesh = \"globe_mesh\"\n  textureFile = \"globe.dds\"\n"
              "  position = -1 4\n  3dposition = 1 2 3\n  buttonText = \"GLOBE_TEXT\"\n"
              "  buttonFont = \"vera_12\"\n  tooltip = \"ToolTip\"\n  tooltipText = \"GLOBE_TIP\"\n"
              "  delayedTooltipText = \"GLOBE_LATE\"\n  parent = \"base\"\n");
    EXPECT_EQ(type->GetParentName().GetString(), "base");
}

// Without tooltips anywhere in its chain a 3D button takes the defaults,
// "NOTOOLTIP" among them; one without a parent keeps its empty texts.
TEST(C3dButtonTypeTest, AChainWithoutTooltipsEndsInTheDefaults)
{
    const std::string bytes = Written(true, [&](CTokenWriter& writer) {
        writer.WriteKey(kKeywordGuitypes);
        writer.BeginBlock();
        // The child "mesh" is written before its parent "base", so the parent can't be looked up
        // while the child is being read. The mesh name stands in the parent alone.
        for (const char* name : {"mesh", "base"}) {
            writer.WriteKey(kKeyword3dButtonType);
            writer.BeginBlock();
            writer.WriteString(kKeywordName, CString(name));
            if (std::string(name) == "mesh")
                writer.WriteString(kKeywordParent, CString("base"));
            else
                writer.WriteString(kKeywordButtonMesh, CString("globe_mesh"));
            writer.EndBlock();
        }
        writer.EndBlock();
    });
    CGui gui(nullptr);
    CTokenReader reader(new CBinaryLexer(MakeBinarySource(bytes)), CString("UNNAMED_SESSION"));
    gui.Read(reader);
    // Has to come after the whole read, when both types are present, and before the tooltip texts
    // are asked for.
    gui.ForEachType();
    const auto* mesh = dynamic_cast<const C3dButtonType*>(gui.FindType("mesh"));
    const auto* base = dynamic_cast<const C3dButtonType*>(gui.FindType("base"));
    ASSERT_TRUE(mesh && base);
    // Neither type was given a tooltip. The child ends up with the defaults, while "base", which
    // names no parent, stays empty.
    EXPECT_EQ(mesh->GetTooltip().GetString(), "NOTOOLTIP");
    EXPECT_EQ(mesh->GetTooltipTextKey().GetString(), "Please add Text");
    EXPECT_EQ(mesh->GetDelayedTooltipTextKey().GetString(), "Please add Text To the delayTooltip");
    EXPECT_EQ(base->GetTooltip().GetString(), "");
}

}  // namespace
