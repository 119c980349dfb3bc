#include "morvanelib/graphics/graphics.h"

namespace {

CGraphics* g_graphics = nullptr;

} // namespace

CGraphics::CGraphics()
{
    g_graphics = this;
}

CGraphics::~CGraphics()
{
    if (g_graphics == this)
        g_graphics = nullptr;
}

CGraphics* GetGraphics()
{
    return g_graphics;
}
