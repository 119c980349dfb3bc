/*
 * Shared support for the sprite type tests: a fixture that writes pictures and type entries into a
 * temporary folder and loads them, and a helper that turns built vertices back into quads. A
 * derived fixture writes its pictures in its constructor, and a test then passes an entry to Type,
 * which returns the loaded type.
 */
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "morvanelib/graphics/texturedquads.h"
#include "tests/morvanelib/graphics/nullgraphics.h"
#include "tests/morvanelib/graphics/texturebytes.h"
#include "tests/morvanelib/io/tempdirectory.h"

// The quads of two triangles each as the frame and tile builders write them.
inline std::vector<CTexturedQuad> SplitQuads(const std::vector<CTexturedVertex>& vertices)
{
    std::vector<CTexturedQuad> quads;
    // Six vertices make one quad, and the first three are enough to give both x and both y edges.
    // Leftover vertices short of six are ignored.
    for (std::size_t at = 0; at + 6 <= vertices.size(); at += 6)
    {
        const CTexturedVertex& nearB = vertices[at];
        const CTexturedVertex& nearA = vertices[at + 1];
        const CTexturedVertex& farA = vertices[at + 2];
        quads.push_back({nearB.x, farA.x, nearA.y, nearB.y, nearB.u, farA.u, nearA.v, nearB.v});
    }
    return quads;
}

// Sprite types of a .gfx text over pictures of the test's own.
class SpriteTypesTest : public NullGraphicsTest
{
protected:
    SpriteTypesTest() { Make(); }

    void WritePicture(const char* name, int width, int height)
    {
        const std::uint8_t grey[4] = {128, 128, 128, 255};
        std::ofstream(m_folder / name, std::ios::binary) << MakeTga(width, height, grey);
    }

    template <class TType>
    TType& Type(const std::string& entry, const char* name)
    {
        // The stream is a temporary, so the file is closed at the end of this statement and
        // complete before it is read.
        std::ofstream(m_folder / "types.gfx") << "spriteTypes = { " << entry << " }\n";
        EXPECT_TRUE(m_graphics->ReadTypeFile((m_folder / "types.gfx").c_str()));
        auto* type = dynamic_cast<TType*>(m_graphics->FindSpriteType(name));
        EXPECT_NE(type, nullptr);
        type->Load(*m_graphics);
        return *type;
    }

    // The quotes are part of the result, as the path goes straight into the entry's text.
    std::string File(const char* name) const { return "\"" + (m_folder / name) + "\""; }

    CTempDirectory m_folder;
};
