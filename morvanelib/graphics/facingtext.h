#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "morvanelib/core/string.h"

class CFont;
class CGraphics;
class CGraphicsDevice;

// A text drawn in the world, turned to the camera of the current view.
struct CFacingText
{
    const CString& text;
    int alignment;
    int lineWidth;
    glm::vec3 offset;
    float size;
    float alpha;
};

// Nothing without a current view.
void DrawFacingText(CGraphics& graphics, CGraphicsDevice& device, CFont& font, const glm::mat4& world,
                    const CFacingText& text);
