/*
 * Checks how effects are loaded by name, handed out as numbered handles and read again from disk,
 * and which texts the effect parser refuses. A name keeps its handle from the first load on, even
 * if that load failed, and a reload swaps the effect behind the handle only when the new text
 * parses. The tests therefore change files on disk between calls and compare handles and pointers.
 */
#include "morvanelib/graphics/effecthandler.h"

#include <fstream>

#include <gtest/gtest.h>

#include "morvanelib/graphics/shadereffect.h"
#include "morvanelib/log/logchanneltable.h"
#include "tests/morvanelib/graphics/nullgraphics.h"
#include "tests/morvanelib/io/tempdirectory.h"

namespace
{
const char* const kEffect = "// a test effect\n"
                            "@common\n"
                            "uniform mat4 ViewMatrix;\n"
                            "@technique Default\n"
                            "@vertex\n"
                            "uniform vec4 Tint;\n"
                            "void main() {}\n"
                            "@fragment\n"
                            "void main() {}\n";

class EffectHandlerTest : public NullGraphicsTest
{
protected:
    EffectHandlerTest() { Make(); }

    CString Write(const std::string& name, const std::string& text)
    {
        std::ofstream(m_folder / name) << text;
        return CString((m_folder / name).c_str());
    }

    CGraphicsDevice* Device() { return m_graphics->GetDevice(); }

    CTempDirectory m_folder;
    // Destroyed before the members of the base class, so its effects go while the graphics they
    // were made with still stands.
    CEffectHandler m_handler;
};

TEST_F(EffectHandlerTest, ANameIsReadOnceWhateverFileLaterLoadsName)
{
    // Handle 0 stands for no effect; real handles start at 1.
    EXPECT_EQ(m_handler.GetEffect(0), nullptr);
    const CString file = Write("buttonstate.fx", kEffect);
    EXPECT_EQ(m_handler.LoadEffect(file, "ButtonEffect", Device()), 1);
    CShaderEffect* effect = m_handler.GetEffect(1);
    ASSERT_NE(effect, nullptr);
    std::remove((m_folder / "buttonstate.fx").c_str());
    // This path doesn't exist and the first file is gone, so handle 1 can only come from the name
    // already known.
    EXPECT_EQ(m_handler.LoadEffect("elsewhere.fx", "ButtonEffect", Device()), 1);
    EXPECT_EQ(m_handler.GetCount(), 1);
    EXPECT_EQ(m_handler.FindEffect("ButtonEffect"), effect);
    EXPECT_EQ(m_handler.FindEffect("Unknown"), nullptr);
    EXPECT_TRUE(effect->HasParameter("ViewMatrix"));
    EXPECT_TRUE(effect->HasParameter("Tint"));
    EXPECT_FALSE(effect->HasParameter("Shade"));
    EXPECT_EQ(effect->GetTechnique(), "Default");
}

TEST_F(EffectHandlerTest, AMissingFileKeepsItsHandleUntilAReloadFillsIt)
{
    const CString file((m_folder / "late.fx").c_str());
    EXPECT_EQ(m_handler.LoadEffect(file, "Late", Device()), 1);
    EXPECT_EQ(m_handler.GetEffect(1), nullptr);
    EXPECT_TRUE(Logged(LOG_MORVANE_ERROR, ". Couldn't open file."));
    // A reload never creates an entry: a name that was not loaded before just fails.
    EXPECT_FALSE(m_handler.ReloadEffect("Never", Device()));
    Write("late.fx", kEffect);
    EXPECT_TRUE(m_handler.ReloadEffect("Late", Device()));
    EXPECT_NE(m_handler.GetEffect(1), nullptr);
}

TEST_F(EffectHandlerTest, AReloadWithASyntaxErrorKeepsTheEffectInUse)
{
    const CString file = Write("map.fx", kEffect);
    m_handler.LoadEffect(file, "Map", Device());
    CShaderEffect* effect = m_handler.GetEffect(1);
    Write("map.fx", std::string(kEffect) + "@shading\n");
    EXPECT_FALSE(m_handler.ReloadEffect("Map", Device()));
    // The pointer is compared, not just tested for null, so the old effect must have stayed and
    // not been rebuilt.
    EXPECT_EQ(m_handler.GetEffect(1), effect);
    EXPECT_TRUE(Logged(LOG_MORVANE_ERROR, " with error: " + (m_folder / "map.fx") + "(10): syntax error"));
}

TEST_F(EffectHandlerTest, FilesOutOfFormAreNoEffects)
{
    // In order: code outside a section, a technique without a fragment part, a vertex part without
    // a technique, and a text with nothing but a comment.
    const std::string cases[] = {
        "void main() {}\n",
        "@technique Only\n@vertex\nvoid main() {}\n",
        "@vertex\nvoid main() {}\n",
        "// nothing\n",
    };
    for (const std::string& text : cases)
    {
        CString error;
        EXPECT_EQ(CShaderEffect::Create(text.c_str(), "bad.fx", *Device(), error), nullptr) << text;
        EXPECT_NE(error.Find("syntax error", 0), -1) << text;
    }
}
} // namespace
