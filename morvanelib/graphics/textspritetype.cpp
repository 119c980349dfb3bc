#include "morvanelib/graphics/textspritetype.h"

#include <algorithm>


CTextSpriteType::CTextSpriteType(const CString& name, int first, int second, int third, int fourth)
    : m_values{first, second, third, fourth}
{
    SetName(name);
}

void CTextSpriteType::ReadField(CTokenReader& reader, int key)
{
    ReadCommonField(reader, key);
}

C2dObject* CTextSpriteType::CreateInstance(CGraphics&, std::pair<int, int> screenSize)
{
    auto* object = new CTextObject(screenSize);
    object->SetObjectType(this);
    return object;
}

void CTextObject::SetLayout(const CString& font, const CString& format, const int values[6])
{
    m_font = font;
    m_format = format;
    std::copy(values, values + 6, m_values);
}
