#pragma once

#include "morvanelib/tokens/factory.h"

class CGraphics;
class CGui;
class CGuiType;

// What a type keyword of the layout files makes, and where it may stand:
// at the top level of "guitypes", and in a window, where its type is also
// listed by kind (windowList, -1 where a window does not take it).
struct CGuiTypeKind
{
    int keyword;
    bool topLevel;
    int windowList;
    CGuiType* (*create)(CGraphics* graphics, CGui* gui);
};

// The kind of a type keyword; null for every other key.
const CGuiTypeKind* FindGuiTypeKind(int keyword);

// The GUI manager's maker of top-level types.
class CGuiTypeFactory : public CFactory
{
public:
    CGuiTypeFactory(CGraphics* graphics, CGui* gui) : m_graphics(graphics), m_gui(gui) {}

    // A new type with its source file set for a keyword of the top level;
    // other keys are skipped as "Unexpected".
    CPersistent* Create(CTokenReader& reader, int key) override;

private:
    CGraphics* m_graphics;
    CGui* m_gui;
};
