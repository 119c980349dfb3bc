/*
 * Declares a layout type that keeps its positions in a private name table, apart from other GUI
 * types, so two layouts can use the same position name.
 */
#pragma once

#include "morvanelib/gui/guitype.h"
#include "morvanelib/gui/guitypetable.h"

// A named group of positions.
class CLayoutType : public CGuiType
{
public:
    CLayoutType(CGraphics* graphics, CGui* gui) : CGuiType(graphics, gui) {}

    void ReadField(CTokenReader& reader, int key) override;
    const char* GetClassName() const override { return "CLayoutType"; }
    void Describe(CGuiTypeDescription& description) const override;

    CGuiType* FindPosition(const CString& name) const { return m_positions.Find(name); }

private:
    // Owns the positions, so pointers from FindPosition are valid only as long as this layout.
    CGuiTypeTable m_positions;
};
