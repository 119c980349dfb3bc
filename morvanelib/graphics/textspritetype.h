#pragma once

#include "morvanelib/graphics/2dobject.h"
#include "morvanelib/graphics/2dobjecttype.h"

// A type of screen texts. Texts are not drawn yet: their objects keep the
// text, font, format and layout values they are given.
class CTextSpriteType : public C2dObjectType
{
public:
    CTextSpriteType() = default;
    // A type made on first use, with its four values.
    CTextSpriteType(const CString& name, int first, int second, int third, int fourth);

    void ReadField(CTokenReader& reader, int key) override;
    C2dObject* CreateInstance(CGraphics& graphics, std::pair<int, int> screenSize) override;
    void Load(CGraphics&) override {}
    void Unload(CGraphics&) override {}
    const int* GetValues() const { return m_values; }

private:
    int m_values[4] = {};
};

class CTextObject : public C2dObject
{
public:
    using C2dObject::C2dObject;

    void SetLayout(const CString& font, const CString& format, const int values[6]);
    const CString& GetFont() const { return m_font; }
    const CString& GetFormat() const { return m_format; }
    const int* GetLayoutValues() const { return m_values; }

private:
    CString m_font;
    CString m_format;
    int m_values[6] = {};
};
