#pragma once

#include <memory>

#include "morvanelib/core/string.h"
#include "morvanelib/graphics/3dvisibleobject.h"
#include "source/render/countertype.h"

class CCountryTag;
class CFlagTextureMap;
class CShield3dObject;
class CSpriteType;

// The counter of one unit on the map: its type's plate with the unit's size
// frame, picture, colour and selection, the owner's shield, two texts and,
// when shown, the counter arrow. The unit code fills it.
class CCounterObject : public C3dVisibleObject
{
public:
    CCounterObject(CCounterType& type, CGraphics& graphics, const CFlagTextureMap* flags);
    ~CCounterObject() override;

    void Draw(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, float time, short frame,
              int extra) override;
    std::vector<CMeshPart>* GetParts() const override { return nullptr; }
    // -1 on a miss, else 1.0 + 0.1 x (order key + 1), so that a higher key
    // counts as farther along the pile.
    float HitTest(float x, float y, const glm::mat4& pick = glm::mat4(1.0f), const glm::vec3& vector = glm::vec3(0.0f),
                  void* passed = nullptr, bool flag = false) const override;
    void SetFrame(short state) override { m_look.selection = state; }
    short GetSelectionState() const { return m_look.selection; }

    void SetOrderKey(int key) { m_orderKey = key; }
    int GetOrderKey() const { return m_orderKey; }
    void SetShieldCountry(const CCountryTag& tag);
    void SetSizeFrame(int frame) { m_look.sizeFrame = frame; }
    // The counter holds the picture's type: a sprite type keeps its texture
    // only while someone holds it.
    void SetPicture(CSpriteType* picture);
    void SetCountryColor(const CColor& color) { m_look.countryColor = color; }
    void SetShowArrow(bool show) { m_showArrow = show; }
    const CCounterLook& GetLook() const { return m_look; }
    CShield3dObject* GetShield() const { return m_shield.get(); }
    C3dObject* GetArrow() const { return m_arrow.get(); }

    CString m_strengthText;
    CString m_nameText;

private:
    void DrawTexts(CGraphics& graphics) const;

    CCounterType& m_type;
    CGraphics& m_graphics;
    CCounterLook m_look;
    CSpriteType* m_picture = nullptr;
    std::unique_ptr<CShield3dObject> m_shield;
    std::unique_ptr<C3dObject> m_arrow;
    int m_orderKey = 0;
    bool m_showArrow = false;
};
