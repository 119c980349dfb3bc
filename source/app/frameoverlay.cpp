/*
 * Frame timings are kept as whole tenths of a millisecond in four parallel histories, which Record
 * fills and BuildOverlayText prints with the counters. The banner countdown and the tooltip
 * placement are independent of them and of each other.
 */
#include "source/app/frameoverlay.h"

#include <algorithm>
#include <numeric>

namespace
{

// Converts seconds to the stored unit: 0.0125 s becomes 125.
constexpr float kTenthsOfMilliseconds = 10000.0f;
const char* const kRule = "--------------------------------------------------\n";

CString Number(int value)
{
    return CString::FromInt(value);
}

} // namespace

void CFrameTimingHistory::Record(const CFrameTimes& times)
{
    // The order must match the labels in BuildOverlayText, since only the position ties a history
    // to its label.
    const float samples[] = {times.other, times.mapUpdate, times.render3d, times.render2d};
    for (std::size_t timing = 0; timing < m_histories.size(); ++timing) {
        std::array<int, kSamples>& history = m_histories[timing];
        // Runs from the oldest slot down, so each value is copied before it is overwritten;
        // upwards, the newest would fill the whole history.
        for (int index = kSamples - 1; index > 0; --index)
            history[index] = history[index - 1];
        history[0] = static_cast<int>(samples[timing] * kTenthsOfMilliseconds);
    }
}

CString CFrameTimingHistory::BuildOverlayText(const CFrameCounters& counters) const
{
    const char* const labels[] = {
        "  Other Time:                  ",
        "  GraphicalMapUpdate:  ",
        "  3D Render Time:               ",
        "  2D Render Time:               ",
    };
    CString text("                    DEBUG INFO\n");
    text += kRule;
    for (std::size_t timing = 0; timing < m_histories.size(); ++timing) {
        const std::array<int, kSamples>& history = m_histories[timing];
        // The newest sample is left out, hence the divisor 29. The division drops the fraction: a
        // sum of 100 gives 3.
        const int average = std::accumulate(history.begin() + 1, history.end(), 0) / (kSamples - 1);
        text += CString(labels[timing]) + Number(history[0]) + "   Average: " + Number(average) + "\n";
    }
    text += "\n";
    text += CString("  Quads rendered:      ") + Number(counters.quadsRendered) + "\n";
    text += CString("  Rendered Objects:    ") + Number(counters.renderedObjects) + "\n";
    text += CString("  Rendered 2d Objects: ") + Number(counters.rendered2dObjects) + "\n\n";
    text += CString("  Num Visible Quads: ") + Number(counters.visibleQuads) + "\n\n";
    text += CString("  Current mouse position ") + Number(counters.mouseX) + " " + Number(counters.mouseY) + "\n\n";
    text += CString("  GFX Objects: ") + Number(counters.graphicalObjects) + "\n";
    text += CString("  GUI Objects: ") + Number(counters.guiObjects) + "\n";
    if (!counters.widgetUnderMouse.IsEmpty())
        text += CString("  GUI Object under mouse: ") + counters.widgetUnderMouse + "\n";
    text += kRule;
    return text;
}

bool CBannerCountdown::Advance(bool requested)
{
    // The request is handled before the count is used up, so a single request returns true for 15
    // calls, this one included.
    if (requested)
        m_framesLeft = kFrames;
    if (m_framesLeft == 0)
        return false;
    --m_framesLeft;
    return true;
}

CTextLine PlaceTooltip(const CTextLine& record, int textWidth, int textHeight, int viewportWidth, int viewportHeight)
{
    CTextLine placed = record;
    int x = record.values[0];
    int y = record.values[1];
    if (!record.flag)
        y -= textHeight;
    // A box 100 wide at x 750 in a viewport of 800 moves to 700. One wider than the viewport
    // starts at 0.
    if (x + textWidth > viewportWidth)
        x = std::max(viewportWidth - textWidth, 0);
    if (y + textHeight > viewportHeight)
        y = std::max(viewportHeight - textHeight, 0);
    placed.values[0] = static_cast<std::int16_t>(x);
    placed.values[1] = static_cast<std::int16_t>(y);
    return placed;
}
