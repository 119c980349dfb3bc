#pragma once

#include <vector>

#include "morvanelib/gui/guibutton.h"

class CNamedValueList;

// A standard button with extra sprites over its picture, filled column by
// column, each showing the button's state frame.
class CMultiSpriteButton : public CGuiButton
{
public:
    using CGuiButton::CGuiButton;
    ~CMultiSpriteButton() override;

    // Adds the sprites named in the entry "sprites", separated by ";", after
    // those there already. An empty or unknown name is logged and skipped.
    void ApplyProperties(CNamedValueList& properties);
    // The sprites hang under the button's object but are drawn on their own:
    // they come and go with it.
    void Show() override;
    void Hide() override;
    void ShowUp() override;
    void ShowDown() override;
    void ShowOver() override;
    void ShowDisabled() override;
    const char* GetKind() const override { return "multispritebutton"; }

    const std::vector<C2dObject*>& GetSprites() const { return m_sprites; }
    // The offset in the button of sprite index of count, all of the sprite's
    // size: column by column, each column from the last row to the first.
    static CPoint<int> PlaceSprite(int index, int count, CPoint<int> sprite, CPoint<int> button);

private:
    void SetSpriteFrames(short frame);
    // Showing a sprite puts it back at its screen position: each is moved to
    // its place over the button again.
    void PlaceSprites();

    std::vector<C2dObject*> m_sprites;
    std::vector<CPoint<int>> m_offsets;
};
