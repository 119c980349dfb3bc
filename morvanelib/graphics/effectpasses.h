#pragma once

#include "morvanelib/graphics/shadereffect.h"

// Runs the drawing once in each pass of the effect, between its Begin and
// End.
template <class TDraw>
void DrawEachPass(CShaderEffect& effect, TDraw&& draw)
{
    const int passes = effect.Begin(0);
    for (int pass = 0; pass < passes; ++pass)
    {
        effect.BeginPass(pass);
        draw();
        effect.EndPass();
    }
    effect.End();
}
