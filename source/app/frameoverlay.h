#pragma once

#include <array>

#include "morvanelib/core/string.h"
#include "source/common/textline.h"

// The counters the debug information overlay shows besides the timings.
struct CFrameCounters
{
    int quadsRendered = 0;
    int renderedObjects = 0;
    int rendered2dObjects = 0;
    int visibleQuads = 0;
    int mouseX = 0;
    int mouseY = 0;
    int graphicalObjects = 0;
    int guiObjects = 0;
    // Empty when the pointer is over no widget.
    CString widgetUnderMouse;
};

// The four timings of a frame in seconds: everything outside rendering, the
// map's visibility update, the 3D and the 2D drawing.
struct CFrameTimes
{
    float other = 0.0f;
    float mapUpdate = 0.0f;
    float render3d = 0.0f;
    float render2d = 0.0f;
};

// The last 30 samples of each timing in 0.1 ms, newest first, and the text
// of the debug information overlay. The histories stand still while the
// overlay is off, so its first frames average stale or zero samples.
class CFrameTimingHistory
{
public:
    static constexpr int kSamples = 30;

    void Record(const CFrameTimes& times);
    // The text block headed "DEBUG INFO": each timing's newest sample and the
    // average of the 29 before it, then the counters.
    CString BuildOverlayText(const CFrameCounters& counters) const;

private:
    std::array<std::array<int, kSamples>, 4> m_histories{};
};

// A banner that stays for a number of drawn frames from the frame in which
// it was asked for; a new request restarts the count.
class CBannerCountdown
{
public:
    static constexpr int kFrames = 15;

    // True while the banner is to be drawn this frame.
    bool Advance(bool requested);

private:
    int m_framesLeft = 0;
};

// The tooltip box's position: above the record's point when its placement
// flag is clear, pushed back inside the viewport on the right and bottom.
CTextLine PlaceTooltip(const CTextLine& record, int textWidth, int textHeight, int viewportWidth, int viewportHeight);
