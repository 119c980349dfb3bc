#pragma once

#include <fstream>
#include <string>

#include "morvanelib/graphics/animatedmeshtype.h"
#include "morvanelib/graphics/graphics.h"
#include "tests/morvanelib/graphics/nullgraphics.h"
#include "tests/morvanelib/io/tempdirectory.h"

// A strip of two bones, its top pair of vertices on the second bone (2 up
// the first), and a set "Wave" of period 2 s moving the second bone from
// x 0 to x 4.
inline const char* const kWavingStrip = "xof 0303txt 0032\n"
                                        "Frame Root {\n"
                                        " Frame Bone1 {\n"
                                        "  Frame Bone2 { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,2,0,1;; } }\n"
                                        " }\n"
                                        " Mesh Strip { 4; 0;0;0;, 1;0;0;, 0;2;0;, 1;2;0;;\n"
                                        "  2; 3;0,1,2;, 3;1,3,2;;\n"
                                        "  MeshNormals { 1; 0;0;1;; 2; 3;0,0,0;, 3;0,0,0;; }\n"
                                        "  SkinWeights { \"Bone1\"; 2; 0,1; 1,1; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }\n"
                                        "  SkinWeights { \"Bone2\"; 2; 2,3; 1,1; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,-2,0,1;; }\n"
                                        " }\n"
                                        "}\n"
                                        "AnimTicksPerSecond { 10; }\n"
                                        "AnimationSet Wave {\n"
                                        " Animation { { Bone2 } AnimationKey { 2; 2; 0;3;0,2,0;;, 20;3;4,2,0;;; } }\n"
                                        "}\n";

// Animated mesh types read from a .gfx file of the test's folder.
class AnimatedModelsTest : public NullGraphicsTest
{
protected:
    AnimatedModelsTest()
    {
        Write("strip.x", kWavingStrip);
        // Another file of the same model, so that its sets are others.
        Write("dance.x", kWavingStrip);
        Make();
    }

    void Write(const std::string& name, const std::string& text) const { std::ofstream(m_folder / name) << text; }

    // Each entry is a name and the keys of its type.
    CAnimatedMeshType& Load(const std::string& name, const std::string& keys)
    {
        std::ofstream(m_folder / (name + ".gfx"))
            << "objectTypes = {\n animatedMeshType = { name = \"" << name << "\" " << keys << " }\n}\n";
        EXPECT_TRUE(m_graphics->ReadTypeFile((m_folder / (name + ".gfx")).c_str()));
        m_graphics->LoadStartupTypes();
        auto* type = dynamic_cast<CAnimatedMeshType*>(m_graphics->FindObjectType(name.c_str()));
        EXPECT_NE(type, nullptr);
        return *type;
    }

    std::string XFile(const std::string& name) const { return " xFile = \"" + (m_folder / name) + "\""; }

    CTempDirectory m_folder;
};
