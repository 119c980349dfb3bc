/*
 * Adds the game's object types, flag atlas and loading screens to the engine's graphics.
 * LoadLoadingScreens fills the pictures and the text bar, and ShowLoadingScreen then draws a whole
 * frame in a fixed order: background, bar, text. The flag loader reports its progress through the
 * same loading screen. A picture slot may be null, either because its file failed to load or
 * because it was released, and the choice of picture skips such slots.
 */
#include "source/app/kovgraphics.h"

#include <algorithm>
#include <filesystem>

#include <glm/ext/matrix_clip_space.hpp>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/graphics/bitmapfont.h"
#include "morvanelib/graphics/deviceresources.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/maskedspritetype.h"
#include "morvanelib/graphics/screenvertex.h"
#include "morvanelib/graphics/texturefile.h"
#include "morvanelib/graphics/textureimage.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/app/kovbitmapfont.h"
#include "source/app/shieldobject.h"
#include "source/common/localisedtext.h"
#include "source/config/directorysettings.h"
#include "source/country/countrydatabase.h"
#include "source/render/countertype.h"
#include "source/render/emfxactortype.h"
#include "source/render/flagtype.h"
#include "source/render/projectiontype.h"
#include "source/render/provinceobjects.h"
#include "source/render/weatherbillboardtype.h"

namespace
{
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
// Halfway into the view, which looks down the negative z axis.
constexpr float kLoadingDepth = -0.5f;
constexpr int kTextBarHalfWidth = 300;
// The bar is drawn with y counted up from the bottom of the screen, so it reaches from 4 to 108
// and is 104 high.
constexpr int kTextBarBottom = 4;
constexpr int kTextBarTop = 108;
constexpr int kLoadingTextHeight = 100;

std::unique_ptr<CTexture> LoadPicture(CGraphicsDevice* device, const CString& path)
{
    CTextureImage image;
    CString error;
    // The error text is dropped: callers see only a null texture, which the loading screens
    // tolerate.
    if (!device || !ReadTextureImageFile(path, image, error))
        return nullptr;
    return device->CreateTexture(image);
}

// A quad from (left, bottom) to (right, top), v 0 at the top.
void DrawQuad(CGraphicsDevice& device, float left, float bottom, float right, float top)
{
    // Two triangles share the first corner: vertices 0, 1, 2 and 0, 2, 3. The white vertex colour
    // leaves the texture's own colours unchanged when the two are multiplied.
    const CScreenVertex fan[4] = {{left, top, kLoadingDepth, kWhite, 0.0f, 0.0f},
                                  {right, top, kLoadingDepth, kWhite, 1.0f, 0.0f},
                                  {right, bottom, kLoadingDepth, kWhite, 1.0f, 1.0f},
                                  {left, bottom, kLoadingDepth, kWhite, 0.0f, 1.0f}};
    device.DrawPrimitiveUP(EPrimitiveType::kTriangleFan, 2, fan, kScreenVertexLayout);
}
} // namespace

CKovGraphics::~CKovGraphics()
{
    m_loadingScreens.clear();
    m_loadingScreenNames.clear();
    m_flags.Clear();
}

CObjectType* CKovGraphics::CreateObjectType(CTokenReader& reader, int key)
{
    // Null means that the key names no province object, and the search goes on with the keys
    // below.
    if (CObjectType* type = CreateProvinceObjectType(key))
        return type;
    if (key == kKeywordBitmapfont)
        return new CKovBitmapFont(*this);
    if (key == kKeywordCounterType)
        return new CCounterType();
    if (key == kKeywordProjectionType)
        return new CProjectionType();
    if (key == kKeywordWeatherBillboardType)
        return new CWeatherBillboardType();
    if (key == kKeywordFlagType)
        return new CFlagType();
    // The factory reaches m_flags through the captured this, so it must not be called once this
    // graphics object is gone.
    if (key == kKeywordMaskedShieldType)
        return new CMaskedSpriteType([this](CMaskedSpriteType& type, CGraphics& graphics, std::pair<int, int> size) {
            return new CShieldObject(graphics, type, m_flags, size);
        });
    if (key == kKeywordEMFXActorType)
        return new CEMFXActorType();
    return CGraphics::CreateObjectType(reader, key);
}

void CKovGraphics::LoadFlagTextures()
{
    CFlagPaths paths;
    const CDirectorySettings* folders = GetDirectorySettings();
    const int mode = folders ? folders->GetModMode(kFolderGfx) : kModeBase;
    const CString modPath = folders ? folders->GetModPath(kFolderGfx) : CString();
    // In replace mode the base folder is the mod's own. In extend mode the base stays "gfx/flags/"
    // and the mod's folder is added to it. The cache goes to the mod's folder in both, and to
    // "gfx/flags/" only in base mode.
    paths.baseFolder = (mode == kModeReplace ? modPath : CString("gfx/")) + CString("flags/");
    paths.modFolder = modPath + CString("flags/");
    paths.extend = mode == kModeExtend;
    paths.cacheFolder = mode == kModeBase ? CString("gfx/flags/") : paths.modFolder;
    m_flags.Load(paths, GetCountryDataBase(), GetDevice(), [this](bool rebuilding) {
        const char* key = rebuilding ? "PROC_FLAGS" : "LOAD_FLAGS";
        // Advance is false so that the picture stays the same while the progress frames are drawn.
        ShowLoadingScreen(GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key), true, false);
    });
}

void CKovGraphics::LoadLoadingScreens(const CString& folder, const CString& textBar)
{
    m_loadingScreenNames.clear();
    // With the error code, a folder that cannot be opened gives an empty walk instead of an
    // exception, and so no pictures.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder.GetCharPtr(), error))
    {
        const std::string name = entry.path().filename().string();
        // The size test comes first because size() is unsigned and the subtraction would wrap for
        // a shorter name. The comparison is case-sensitive, so a name ending in "DDS" is passed
        // over.
        if (name.size() >= 3 && name.compare(name.size() - 3, 3, "dds") == 0)
            m_loadingScreenNames.emplace_back(name.c_str());
    }
    // A directory walk has no guaranteed order; sorting fixes the sequence of pictures.
    std::sort(m_loadingScreenNames.begin(), m_loadingScreenNames.end());
    m_loadingScreens.clear();
    // A picture that fails to load still takes a slot, which keeps the two vectors aligned index
    // by index.
    for (const CString& name : m_loadingScreenNames)
        m_loadingScreens.push_back(LoadPicture(GetDevice(), folder + name));
    m_textBar = LoadPicture(GetDevice(), textBar);
    m_currentScreen = 0;
}

void CKovGraphics::ReleaseLoadingScreens()
{
    // The slots are emptied, not removed, so the count and m_currentScreen stay valid;
    // ChooseLoadingScreen then wraps round to slot 0.
    for (std::size_t index = 1; index < m_loadingScreens.size(); ++index)
        m_loadingScreens[index].reset();
}

bool CKovGraphics::FindLoadingFont()
{
    // A missing font is looked up again on each call, so one that is loaded later is still found,
    // while the error is logged once.
    if (!m_loadingFont)
        m_loadingFont = dynamic_cast<CBitmapFont*>(GetFont("Loading_Font"));
    if (!m_loadingFont && !m_missingFontLogged)
    {
        m_missingFontLogged = true;
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "No font Loading_Font: loading screens show no text\n";
    }
    return m_loadingFont != nullptr;
}

CTexture* CKovGraphics::ChooseLoadingScreen()
{
    const int count = GetLoadingScreenCount();
    // Starts at the current slot and wraps round once. With 5 slots, current 3 and slots 3 and 4
    // empty, it tries 3, 4 and 0, then makes 0 current.
    for (int tried = 0; tried < count; ++tried)
    {
        const int position = (m_currentScreen + tried) % count;
        if (m_loadingScreens[position])
        {
            m_currentScreen = position;
            return m_loadingScreens[position].get();
        }
    }
    return nullptr;
}

void CKovGraphics::ShowLoadingScreen(const CString& text, bool show, bool advance)
{
    CGraphicsDevice* device = GetDevice();
    const auto [width, height] = GetScreenSize();
    if (!device)
        return;
    // This path opens no scene and presents nothing; that is left to the caller.
    if (!show)
    {
        DrawLoadingText(text, height / 2, 0, 0);
        return;
    }
    // Advancing stops at the last picture: with 3 pictures the index goes 0, 1, 2 and stays at 2.
    if (advance && !m_loadingScreens.empty())
        m_currentScreen = std::min(m_currentScreen + 1, GetLoadingScreenCount() - 1);
    if (m_backgroundHalf == 0)
        m_backgroundHalf = width / 2;
    BeginScene(true);
    DrawLoadingBackground(*device, ChooseLoadingScreen());
    DrawTextBar(*device);
    // Subtracting turns the bar's top, measured from the bottom, into a distance from the top:
    // 1080 - 108 = 972.
    DrawLoadingText(text, height - kTextBarTop, width, kLoadingTextHeight);
    EndScene();
    Present();
}

void CKovGraphics::DrawLoadingBackground(CGraphicsDevice& device, CTexture* picture)
{
    const auto [width, height] = GetScreenSize();
    const auto half = static_cast<float>(m_backgroundHalf);
    device.SetTransform(kTransformWorld, glm::mat4(1.0f));
    device.SetTransform(kTransformView, glm::mat4(1.0f));
    // The origin is the centre of the screen. On a first frame of 1920 by 1080 the half side is
    // 960, so the square fills the width and 420 units are cut off above and below.
    device.SetTransform(kTransformProjection,
                        glm::orthoRH_ZO(-static_cast<float>(width) / 2.0f, static_cast<float>(width) / 2.0f,
                                        -static_cast<float>(height) / 2.0f, static_cast<float>(height) / 2.0f, 0.0f,
                                        1.0f));
    device.SetRenderState(kStateAlphaBlendEnable, 0);
    device.SetRenderState(kStateLighting, 0);
    // Background and bar lie at the same depth, so with the depth test off the order of drawing
    // decides which is on top.
    device.SetRenderState(kStateZEnable, 0);
    device.SetRenderState(kStateCullMode, kCullNone);
    device.SetTextureStageState(0, kStageColorOp, kStageOpModulate);
    device.SetTextureStageState(0, kStageColorArg1, kStageArgTexture);
    device.SetTextureStageState(0, kStageColorArg2, kStageArgCurrent);
    device.SetTextureStageState(0, kStageAlphaOp, kStageOpModulate);
    device.SetTexture(0, picture);
    DrawQuad(device, -half, -half, half, half);
}

void CKovGraphics::DrawTextBar(CGraphicsDevice& device)
{
    const auto [width, height] = GetScreenSize();
    // Only the projection, blending and texture change here. The world and view transforms and the
    // texture stages are those DrawLoadingBackground set, so the background must be drawn first.
    device.SetTransform(kTransformProjection, glm::orthoRH_ZO(0.0f, static_cast<float>(width), 0.0f,
                                                              static_cast<float>(height), 0.0f, 1.0f));
    device.SetRenderState(kStateAlphaBlendEnable, 1);
    device.SetRenderState(kStateSrcBlend, kBlendSrcAlpha);
    device.SetRenderState(kStateDestBlend, kBlendInvSrcAlpha);
    device.SetTexture(0, m_textBar.get());
    // On a screen 1920 wide the centre is 960 and the bar runs from 660 to 1260.
    const auto centre = static_cast<float>(width / 2);
    DrawQuad(device, centre - kTextBarHalfWidth, kTextBarBottom, centre + kTextBarHalfWidth, kTextBarTop);
}

void CKovGraphics::DrawLoadingText(const CString& text, int anchorY, int width, int height)
{
    if (!FindLoadingFont())
        return;
    CScreenTextRequest request;
    request.text = text;
    request.alignment = kTextAlignCentre;
    request.anchoring = 4;
    request.y = anchorY;
    request.width = width;
    request.height = height;
    m_loadingFont->DrawText(request);
}
