#pragma once

#include <memory>

#include "morvanelib/gui/button.h"
#include "morvanelib/tokens/color.h"

class C3dObject;
class C3dObjectGroup;
class CGraphics;
class CIconType;

// What an icon is built with, besides its type.
struct CIconSettings
{
    CString spriteType;
    C3dObjectGroup* scene = nullptr;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    bool twoDimensional = true;
    CGraphicalObject* parent = nullptr;
    float scale = 1.0f;
    int orientation = 0;
    CPoint<int> reference;
    float rotation = 0.0f;
};

// A picture that can be clicked like a button: a sprite placed by
// orientation, or a 3D object in a scene. Its frame follows the state, it
// may light up white under the pointer, and a force-hide keeps it hidden.
class CIcon : public CButton
{
public:
    CIcon(const CIconType* type, CGraphics* graphics, CGui* gui, const CIconSettings& settings);
    ~CIcon() override;

    void Update(CCursorDevice* pointer) override;
    void UpdateFromPointer(CCursorDevice* pointer) override;
    void RefreshVisual(CCursorDevice*) override {}
    void Release() override;
    void Show() override;
    void Hide() override;
    void SetLayer(int layer) override;
    int GetLayer() const override;
    CPoint<int> GetSize() const override;
    void AttachTo(C2dObject* parent) override;
    // Lights the icon up white under the pointer; the colour otherwise.
    void SetColor(CColor color) override;
    void BringToFront() override;
    void SendToBack() override;
    const char* GetKind() const override { return "icon"; }

    void SetState(int state) override;
    void SetPosition3d(float x, float y, float z) override;
    void SetPosition(short x, short y) override;
    bool SetSprite(const CString& spriteType) override;
    CGraphicalObject* GetGraphicalObject() const override { return m_object; }
    CPoint<short> GetObjectSize() const override;
    // An object the caller made takes the old one's place.
    virtual void SetGraphicalObject(C2dObject* object);

    void SetScale(float scale);
    void SetPositionXY(int x, int y);
    void ForceHide();
    // The icon stays hidden until the next Show.
    void ReleaseForceHide() { m_forceHidden = false; }
    bool IsForceHidden() const { return m_forceHidden; }
    bool IsHighlighted() const { return m_highlighted; }
    // While set, the shown icon is found under the pointer wherever it is,
    // so it takes every click no widget before it takes; it holds for a
    // picture set later.
    void SetCatchAll(bool catches);

protected:
    // An object deleted with the icon.
    void SetExtraObject(std::unique_ptr<CGraphicalObject> extra);

private:
    void BuildObject(const CString& spriteType);
    void RemoveObject();
    void ApplyHighlight();
    void Place2d();
    void Place3d();
    C2dObject* GetObject2d() const;
    C3dObject* GetObject3d() const;

    CGraphicalObject* m_object = nullptr;
    CGraphicalObject* m_parent;
    CGraphics* m_graphics;
    C3dObjectGroup* m_scene;
    float m_x;
    float m_y;
    float m_z;
    std::unique_ptr<CGraphicalObject> m_extra;
    CPoint<short> m_position;
    bool m_twoDimensional;
    float m_scale;
    int m_orientation;
    CPoint<int> m_reference;
    bool m_highlightOnHover = false;
    CColor m_color;
    bool m_highlighted = false;
    bool m_forceHidden = false;
    bool m_catchAll = false;
    float m_rotation;
};
