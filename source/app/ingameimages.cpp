// The image requests of the in-game idler: screenshots and map looks.
#include "source/app/ingameidler.h"

#include <cstdint>

#include "morvanelib/core/exception.h"
#include "morvanelib/graphics/devicetypes.h"
#include "morvanelib/graphics/frameimage.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/io/bitmap.h"
#include "morvanelib/io/discfile.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/keyboard.h"
#include "morvanelib/platform/systeminterface.h"
#include "source/app/maplook.h"
#include "source/game/gamestate.h"
#include "source/map/map.h"

namespace {

const CString kImageFolder("Screenshots\\");
constexpr int kCoolDownFrames = 10;
constexpr int kLastImageNumber = 9999;

// Frames each kind of image waits, for every idler of the process.
int g_screenshotCoolDown = 0;
int g_mapLookCoolDown = 0;

// The prefix followed by the smallest number from 1 whose file does not
// exist, and ".bmp"; empty when every number is taken.
CString FindFreeImageName(const CString& prefix)
{
    CSystemInterface* system = GetSystemInterface();
    for (int number = 1; number <= kLastImageNumber; ++number) {
        const CString name = prefix + CString::FromInt(number) + ".bmp";
        if (!system->FileExists(name))
            return name;
    }
    return CString();
}

void MakeImageFolder()
{
    CSystemInterface* system = GetSystemInterface();
    if (!system->FileExists(kImageFolder))
        system->CreateDirectories(kImageFolder);
}

void WriteBitmap(const CBitmap& bitmap, const CString& name)
{
    CDiscFile file(name, 0, true);
    bitmap.WriteToStream(file);
}

// The frame's RGBA pixels as a 24-bit bitmap, top row first as in the frame.
std::unique_ptr<CBitmap> MakeScreenshotBitmap(const CFrameImage& frame)
{
    auto bitmap = std::make_unique<CBitmap>(frame.width, frame.height, 24);
    for (int row = 0; row < frame.height; ++row) {
        const std::uint8_t* in = frame.GetPixel(0, row);
        std::uint8_t* out = bitmap->GetRow(row);
        for (int x = 0; x < frame.width; ++x, in += 4, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    }
    return bitmap;
}

void LogScreenshotFailure(const CString& errorText, const CString& reason)
{
    CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE) << "Failed taking screenshot: " << reason << "\n";
    CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR) << "Screenshot error.  " << errorText << reason << "\n";
}

// The last frame presented, which the device's buffer still holds between
// frames.
void WriteScreenshot(const CString& name)
{
    CGraphics* graphics = GetGraphics();
    CFrameImage frame;
    if (graphics == nullptr || !graphics->GetDevice()->ReadFrame(frame)) {
        LogScreenshotFailure("Reading the frame failed: ", GetDeviceResultName(kDeviceNotAvailable));
        return;
    }
    try {
        WriteBitmap(*MakeScreenshotBitmap(frame), name);
    } catch (const CFileException& exception) {
        LogScreenshotFailure("Writing the file failed: ", exception.GetDescription());
        return;
    }
    CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE) << "Screenshot taken: " << name << "\n";
}

void WriteMapLook(const CString& name, bool playerColouring)
{
    const CMap* map = GetMap();
    if (map == nullptr || map->GetProvinceIdImage() == nullptr)
        return;
    const auto image = PaintMapLook(*map->GetProvinceIdImage(), MakeMapLookColours(*map, playerColouring));
    try {
        WriteBitmap(*image, name);
    } catch (const CFileException& exception) {
        CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR) << exception.GetText() << "\n";
        return;
    }
    CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE) << "Map look saved: " << name << "\n";
}

CString GetMapLookPrefix()
{
    const CCurrentGameState& game = GetCurrentGameState();
    const CString who = game.IsMultiplayer() ? CString("mp") : game.GetPlayerCountry().GetString();
    return kImageFolder + "Brel_MAP_" + who + "_" + game.GetDate().ToString() + "_";
}

// One frame of one kind of image: the request is served when the kind has
// cooled down and a number is free.
template <typename TWrite>
void ServeImageRequest(bool& requested, bool& done, int& coolDown, const CString& prefix, TWrite write)
{
    if (requested && coolDown == 0) {
        const CString name = FindFreeImageName(prefix);
        if (name.IsEmpty())
            return;
        MakeImageFolder();
        write(name);
        coolDown = kCoolDownFrames;
        done = true;
    }
    requested = false;
    if (coolDown > 0)
        --coolDown;
}

} // namespace

void CInGameIdler::TakeScreenshot()
{
    ServeImageRequest(m_screenshotRequested, m_screenshotDone, g_screenshotCoolDown, kImageFolder + "Brel_",
                      WriteScreenshot);
}

void CInGameIdler::SaveMapLook()
{
    const bool playerColouring = m_keyboard != nullptr && m_keyboard->IsShiftDown();
    ServeImageRequest(m_mapLookRequested, m_mapLookDone, g_mapLookCoolDown,
                      m_mapLookRequested ? GetMapLookPrefix() : CString(),
                      [playerColouring](const CString& name) { WriteMapLook(name, playerColouring); });
}
