// The outline of the box the player drags over the map.
#include "source/app/ingameidler.h"

#include <glm/mat4x4.hpp>

#include "morvanelib/graphics/linestrip.h"
#include "morvanelib/tokens/color.h"
#include "source/app/dragoutline.h"
#include "source/app/kovapplication.h"
#include "source/app/kovgraphics.h"

namespace
{

// Draws the selection box as a line strip, refilled on each call from the drag's start and the
// cursor's current map position. The strip is made on first use and kept until Leave.
constexpr float kOutlineWidth = 2.0f;
const CColor kOutlineColor(1.0f, 1.0f, 1.0f, 1.0f);

} // namespace

void CInGameIdler::DrawDragRectangle()
{
    // IsBoxSelecting also holds back drags below the threshold, so a plain click shows no outline.
    CKovGraphics* graphics = m_application != nullptr ? m_application->GetKovGraphics() : nullptr;
    if (graphics == nullptr || graphics->GetDevice() == nullptr || !IsBoxSelecting())
        return;
    if (!m_dragLine) {
        m_dragLine = std::make_unique<CLineStrip>(graphics->GetScreenSize(), *graphics);
        m_dragLine->SetLineWidth(kOutlineWidth);
        m_dragLine->SetColor(kOutlineColor, 1);
    }
    // Without this the previous call's corners would stay in the strip.
    m_dragLine->ClearPoints();
    for (const CPoint<int>& corner : ProjectDragOutline(m_camera, m_dragStart, GetCursorMapPosition()))
        m_dragLine->AddPoint(corner.x, corner.y);
    m_dragLine->Draw(*graphics, *graphics->GetDevice(), glm::mat4(1.0f), 0.0f, 0, 0);
}
