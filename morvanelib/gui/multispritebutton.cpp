/*
 * Lays extra sprites over a button and keeps them in step with its visibility and state.
 * ApplyProperties creates them and works out each offset once; PlaceSprites applies the offsets
 * again after every show. The show, hide and state methods run the base button's version first and
 * then repeat the change on the sprites.
 */
#include "morvanelib/gui/multispritebutton.h"

#include <algorithm>

#include "morvanelib/graphics/2dobject.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/namedvaluelist.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/gui/guisprite.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"

CMultiSpriteButton::~CMultiSpriteButton()
{
    CGraphics* graphics = GetGui()->GetGraphics();
    for (C2dObject* sprite : m_sprites)
        graphics->Remove2dObject(sprite, false);
}

// Six sprites of 20 by 20 on a button of 100 by 40 make 2 rows and a step of (100 - 20) / 3 = 26:
// index 0 lands at (0, 20), index 1 at (0, 0) and index 5 at (52, 0). The sprite's height must not
// be zero; ApplyProperties drops sprites without a size before calling.
CPoint<int> CMultiSpriteButton::PlaceSprite(int index, int count, CPoint<int> sprite, CPoint<int> button)
{
    // A sprite taller than the button still takes a row of its own.
    const int rows = std::max(button.y / sprite.y, 1);
    const int column = index / rows;
    const int row = rows - index % rows - 1;
    const int perColumn = count / rows;
    // With fewer sprites than rows the quotient is 0, and the single column stays at x 0.
    const int step = perColumn > 0 ? (button.x - sprite.x) / perColumn : 0;
    return {step * column, sprite.y * row};
}

void CMultiSpriteButton::ApplyProperties(CNamedValueList& properties)
{
    auto* object = dynamic_cast<C2dObject*>(GetGraphicalObject());
    CGraphics* graphics = GetGui()->GetGraphics();
    const std::vector<CString> names = properties.FindOrAdd(CString("sprites")).text.Split(';');
    const int count = static_cast<int>(names.size());
    // A skipped name still uses up its index, so its place stays empty and the other sprites keep
    // theirs.
    for (int index = 0; index < count; ++index)
    {
        C2dObject* sprite = names[index].IsEmpty() ? nullptr
                                                   : graphics->CreateScreenObject(names[index], nullptr, false, CString());
        if (!sprite || !object)
        {
            CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Multi-sprite button " << GetName() << ": no sprite type \""
                                                      << names[index] << "\"\n";
            continue;
        }
        sprite->DetachFromParent();
        sprite->AttachToParent(object);
        // A sprite knows its size once shown, and showing places it anew.
        sprite->Show();
        const CPoint<int> size = GetPixelSize(sprite);
        if (size.x <= 0 || size.y <= 0)
        {
            sprite->Hide();
            continue;
        }
        // Both vectors grow together, as PlaceSprites pairs them by index.
        m_sprites.push_back(sprite);
        m_offsets.push_back(PlaceSprite(index, count, size, GetPixelSize(object)));
        sprite->SetFrame(kFrameUp);
    }
    PlaceSprites();
    // Measuring showed the new sprites, so they are hidden again when the button is not visible.
    if (!IsVisible())
    {
        for (C2dObject* sprite : m_sprites)
            sprite->Hide();
    }
}

// The offsets count from the button's lower left corner, y up, as the
// button's own position does.
void CMultiSpriteButton::PlaceSprites()
{
    for (std::size_t index = 0; index < m_sprites.size(); ++index)
        m_sprites[index]->SetPosition(static_cast<float>(m_offsets[index].x), static_cast<float>(m_offsets[index].y));
}

void CMultiSpriteButton::Show()
{
    CGuiButton::Show();
    for (C2dObject* sprite : m_sprites)
        sprite->Show();
    PlaceSprites();
}

void CMultiSpriteButton::Hide()
{
    CGuiButton::Hide();
    for (C2dObject* sprite : m_sprites)
        sprite->Hide();
}

// Sets one frame on all the sprites; each state method passes the frame of its own state.
void CMultiSpriteButton::SetSpriteFrames(short frame)
{
    for (C2dObject* sprite : m_sprites)
        sprite->SetFrame(frame);
}

void CMultiSpriteButton::ShowUp()
{
    CGuiButton::ShowUp();
    SetSpriteFrames(kFrameUp);
}

void CMultiSpriteButton::ShowDown()
{
    CGuiButton::ShowDown();
    SetSpriteFrames(kFrameDown);
}

void CMultiSpriteButton::ShowOver()
{
    CGuiButton::ShowOver();
    SetSpriteFrames(kFrameOver);
}

void CMultiSpriteButton::ShowDisabled()
{
    CGuiButton::ShowDisabled();
    SetSpriteFrames(kFrameDisabled);
}
