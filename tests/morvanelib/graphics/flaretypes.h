#pragma once

#include <fstream>
#include <string>

#include "morvanelib/graphics/flaretype.h"
#include "tests/morvanelib/graphics/nullgraphics.h"
#include "tests/morvanelib/graphics/texturebytes.h"
#include "tests/morvanelib/io/tempdirectory.h"

// Flare types read from a .gfx file of the test's folder, their textures
// one small picture each, on the null device.
class FlareTypesTest : public NullGraphicsTest
{
protected:
    FlareTypesTest()
    {
        for (const char* name : {"a.tga", "b.tga", "c.tga"})
            std::ofstream(m_folder / name, std::ios::binary)
                << MakeTgaOf(2, 2, [](int, int) { return std::array<int, 4>{255, 255, 255, 255}; });
        Make();
    }

    // The type of the name, read with the keys.
    CFlareType& Read(const std::string& keyword, const std::string& name, const std::string& keys)
    {
        const std::string file = m_folder / (name + ".gfx");
        std::ofstream(file) << "objectTypes = {\n\t" << keyword << " = { name = \"" << name << "\" " << keys
                            << " }\n}\n";
        EXPECT_TRUE(m_graphics->ReadTypeFile(file.c_str()));
        m_graphics->LoadStartupTypes();
        auto* type = dynamic_cast<CFlareType*>(m_graphics->FindObjectType(name.c_str()));
        EXPECT_NE(type, nullptr) << keyword;
        return *type;
    }

    // A type of the three pictures.
    CFlareType& ReadThree(const std::string& name = "three")
    {
        return Read("flareType", name,
                    "textureFile = { \"" + m_folder / "a.tga" + "\" \"" + m_folder / "b.tga" + "\" \"" +
                        m_folder / "c.tga" + "\" }");
    }

    CTempDirectory m_folder;
};
