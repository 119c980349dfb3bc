#pragma once

#include <memory>
#include <vector>

#include "morvanelib/core/point.h"
#include "morvanelib/gui/guitype.h"

class C2dObject;
class CTextBlock;
class CTextBox;

// A text box with its own positioned texts, the text blocks.
class CTextBoxType : public CGuiType
{
public:
    CTextBoxType(CGraphics* graphics, CGui* gui);
    // The "defaultTextBox" of a GUI whose layouts give none.
    static std::unique_ptr<CTextBoxType> CreateBuiltInDefault(CGraphics* graphics, CGui* gui);
    ~CTextBoxType() override;

    void ReadField(CTokenReader& reader, int key) override;
    const char* GetClassName() const override { return "CTextBoxType"; }
    void Describe(CGuiTypeDescription& description) const override;
    // The orientation word becomes its number.
    void Resolve(const CGuiTypeTable& table) override;
    int GetOrientationNumber() const { return m_orientationNumber; }

    // Already in the GUI's language.
    const CString& GetText() const { return m_text; }
    int GetFormat() const { return m_format; }
    // A text box under the parent (the graphics root when null), placed by
    // orientation in the reference area.
    CTextBox* CreateWidget(C2dObject* parent, int referenceWidth, int referenceHeight) const;
    int GetTextBlockCount() const { return static_cast<int>(m_textBlocks.size()); }
    const CTextBlock& GetTextBlock(int index) const { return *m_textBlocks.at(index); }

private:
    static const CGuiKey<CTextBoxType> kKeys[];

    // A text block read while the file has any error so far is dropped.
    void ReadTextBlock(CTokenReader& reader);

    CPoint<int> m_position;
    CString m_orientation;
    int m_orientationNumber = 0;
    CString m_font;
    CString m_text;
    int m_format = 0;
    CPoint<int> m_borderSize;
    int m_maxWidth = 0;
    int m_maxHeight = 0;
    bool m_fixedSize = false;
    CString m_textureFile;
    std::vector<std::unique_ptr<CTextBlock>> m_textBlocks;
};
