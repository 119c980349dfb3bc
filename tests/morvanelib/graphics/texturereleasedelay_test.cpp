/*
 * Checks that a texture released while a delay object lives is kept until the last such object is
 * gone. The delays are never handed a handler, so the two meet through state they share. When the
 * outermost delay ends, textures that nobody took again are freed and those loaded once more stay.
 */
#include "morvanelib/graphics/texturereleasedelay.h"

#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "morvanelib/graphics/texturehandler.h"
#include "tests/morvanelib/graphics/nullgraphics.h"
#include "tests/morvanelib/graphics/texturebytes.h"
#include "tests/morvanelib/io/tempdirectory.h"

namespace
{

class TextureReleaseDelayTest : public NullGraphicsTest
{
protected:
    TextureReleaseDelayTest()
    {
        Make();
        m_handler.SetDevice(m_graphics->GetDevice());
        const std::uint8_t color[4] = {255, 255, 255, 255};
        std::ofstream(m_folder / "kept.tga", std::ios::binary) << MakeTga(2, 2, color);
        m_name = CString((m_folder / "kept.tga").c_str());
    }

    // Without its file, only a texture still loaded can come back.
    void RemoveFile() { std::filesystem::remove(m_folder / "kept.tga"); }

    CTempDirectory m_folder;
    CTextureHandler m_handler;
    CString m_name;
};

TEST_F(TextureReleaseDelayTest, ATextureReleasedDuringADelayIsTakenAgainWithoutItsFile)
{
    const CTexture* texture = nullptr;
    {
        const CTextureReleaseDelay delay;
        const int slot = m_handler.LoadTexture(m_name, true);
        texture = m_handler.GetTexture(slot);
        m_handler.ReleaseTexture(slot);
        // No user is left, but the texture still counts because the delay holds it back.
        EXPECT_EQ(m_handler.GetTextureCount(), 1);
        // With the file gone, the next load can only succeed by taking up the kept texture; the
        // equal pointer confirms it.
        RemoveFile();
        EXPECT_EQ(m_handler.LoadTexture(m_name, true), slot);
        EXPECT_EQ(m_handler.GetTexture(slot), texture);
        m_handler.ReleaseTexture(slot);
        // The one load has already been released, so this release is surplus and must not upset
        // the freeing at the end of the scope.
        m_handler.ReleaseTexture(slot);
    }
    EXPECT_EQ(m_handler.GetTextureCount(), 0);
    EXPECT_EQ(m_handler.GetTextureIndex(m_name), -1);
}

TEST_F(TextureReleaseDelayTest, OnlyTheLastOfNestedDelaysFreesAndATextureInUseStays)
{
    const int slot = m_handler.LoadTexture(m_name, true);
    {
        const CTextureReleaseDelay outer;
        {
            const CTextureReleaseDelay inner;
            m_handler.ReleaseTexture(slot);
        }
        // The inner delay has ended, but the outer one still holds the texture.
        EXPECT_EQ(m_handler.GetTextureCount(), 1);
        EXPECT_EQ(m_handler.LoadTexture(m_name, true), slot);
    }
    EXPECT_EQ(m_handler.GetReferenceCount(slot), 1);
    m_handler.ReleaseTexture(slot);
    EXPECT_EQ(m_handler.GetTextureCount(), 0);
}

TEST_F(TextureReleaseDelayTest, AHandlerGoneBeforeTheDelayEndsIsForgotten)
{
    const CTextureReleaseDelay delay;
    auto handler = std::make_unique<CTextureHandler>();
    handler->SetDevice(m_graphics->GetDevice());
    handler->ReleaseTexture(handler->LoadTexture(m_name, true));
    // The handler goes with a release still pending, and the delay ends after it. The test passes
    // if that end doesn't touch the destroyed handler.
    handler.reset();
}

} // namespace
