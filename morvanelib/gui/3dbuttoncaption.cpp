/*
 * Draws the caption through DrawFacingText with the world matrix it is given; time, frame and
 * extra go unused.
 */
#include "morvanelib/gui/3dbuttoncaption.h"

#include "morvanelib/graphics/facingtext.h"
#include "morvanelib/graphics/font.h"

void C3dButtonCaption::Draw(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, float, short, int)
{
    DrawFacingText(graphics, device, m_font, world, {m_text, kTextAlignCentre, kLineWidth, glm::vec3(0.0f), 1.0f, 1.0f});
}
