#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "morvanelib/graphics/actormanager.h"
#include "source/app/kovgraphics.h"
#include "source/render/actorupdatecallback.h"
#include "source/render/emfxactortype.h"
#include "tests/morvanelib/graphics/actortexts.h"
#include "tests/morvanelib/graphics/nullgraphics.h"
#include "tests/morvanelib/io/tempdirectory.h"

// The game's graphics on the null device with the actor kit started, and the
// small actor, its motion and an effect that takes every actor parameter in a
// temporary folder.
class ActorTypeTest : public NullGraphicsTest
{
protected:
    ActorTypeTest()
    {
        m_graphics = std::make_unique<CKovGraphics>(std::move(m_ownedSystem), m_settings);
        StartGameActorKit();
        std::ofstream(m_folder / "small.txt") << SmallActorText();
        std::ofstream(m_folder / "reach.txt") << SmallMotionText();
        std::ofstream(m_folder / "avatar.fx")
            << "@common\nuniform mat4 ViewProjectionMatrix;\nuniform vec4 CameraPosition;\nuniform sampler2D tex0;\n"
               "uniform sampler2D tex1;\nuniform vec4 LightDirection;\nuniform mat4 WorldMatrix;\n"
               "uniform mat4 Bones[48];\nuniform vec4 PrimaryColor;\nuniform vec4 SecondaryColor;\n"
               "uniform vec4 TextureOffset;\nuniform float Time;\n"
               "@technique Standard\n@vertex\nvoid main() {}\n@fragment\nvoid main() {}\n"
               "@technique Skin\n@vertex\nvoid main() {}\n@fragment\nvoid main() {}\n";
    }
    ~ActorTypeTest() override { ShutdownGameActorKit(); }

    std::string Path(const char* name) const { return m_folder / name; }

    // An actor type of the small actor with the keys, loaded.
    CEMFXActorType& Read(const std::string& keys, bool withActor = true)
    {
        const std::string name = "actor" + std::to_string(++m_types);
        std::ofstream(m_folder / "actors.gfx")
            << "objectTypes = { EMFXActorType = { name = \"" << name << "\" "
            << (withActor ? "actorfile = \"" + Path("small.txt") + "\" " : std::string()) << keys << " } }\n";
        EXPECT_TRUE(m_graphics->ReadTypeFile((m_folder / "actors.gfx").c_str()));
        m_graphics->LoadStartupTypes();
        return *dynamic_cast<CEMFXActorType*>(m_graphics->FindObjectType(name.c_str()));
    }

    // With the test's effect and the motion as "idle" and "move".
    CEMFXActorType& ReadWithEffect(const std::string& keys = "")
    {
        return Read("effectFile = \"" + Path("avatar.fx") + "\" effect = \"testavatar\" idle = \"" +
                    Path("reach.txt") + "\" animation = { name = \"move\" file = \"" + Path("reach.txt") +
                    "\" defaultAnimationTime = 2 } " + keys);
    }

    CTempDirectory m_folder;
    int m_types = 0;
};
