#pragma once

#include <glm/vec3.hpp>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/buttontooltip.h"

class C3dButtonCaption;
class C3dButtonType;
class C3dObject;
class C3dObjectGroup;
class CGraphics;
class CTextBox;

// What a 3D button is built with, besides its type; the texts are
// localised already.
struct C3dButtonSettings
{
    CString meshType;
    CPoint<short> position;
    CString tooltip;
    CString tooltipText;
    CString delayedTooltipText;
    CString buttonText;
    CString fontName;
    C3dObjectGroup* parent = nullptr;
    glm::vec3 position3d{0.0f};
    CString textureFile;
};

// A button drawn as a mesh in a 3D scene, found by the pointer through the
// graphics object's 3D hit test. Its input is the plain button's; its state
// shows as the mesh's frame, and it plays no sounds. The screen position
// only places the tooltip.
class C3dButton : public CButton
{
public:
    C3dButton(const C3dButtonType* type, CGraphics* graphics, CGui* gui, const C3dButtonSettings& settings);
    ~C3dButton() override;

    void Release() override;
    void Show() override;
    void Hide() override;
    CPoint<int> GetPosition() const override { return {m_position.x, m_position.y}; }
    CPoint<int> GetSize() const override { return {}; }
    const char* GetKind() const override { return "3dbutton"; }

    void SetPosition3d(float x, float y, float z) override;
    // Into the scene's plane z = 0; the screen position stays.
    void SetPosition(short x, short y) override;
    CFont* GetFont() const override { return m_font; }
    CPoint<short> GetObjectSize() const override { return {}; }
    void RefreshVisual(CCursorDevice* pointer) override;

    C3dObject* GetMesh() const { return m_mesh; }
    // Null without a text or a known font.
    C3dButtonCaption* GetCaption() const { return m_caption; }
    const glm::vec3& GetPosition3d() const { return m_position3d; }
    CTextBox* GetTooltipBox() const { return m_tooltip.GetBox(); }
    int GetShownState() const { return m_shownState; }
    const CString& GetTextureFile() const { return m_textureFile; }

private:
    void PlaceMesh();
    // A text in a known font stands on the mesh, in the mesh's scene.
    void AddCaption(const CString& text);

    CGraphics* m_graphics;
    C3dObjectGroup* m_parent;
    CPoint<short> m_position;
    glm::vec3 m_position3d;
    C3dObject* m_mesh = nullptr;
    C3dButtonCaption* m_caption = nullptr;
    CFont* m_font = nullptr;
    CButtonTooltip m_tooltip;
    CString m_textureFile;
    int m_shownState = kStateUp;
};
