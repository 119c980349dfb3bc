#pragma once

#include "morvanelib/core/list.h"
#include "morvanelib/core/ternary.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/observerglue.h"

class CCountryTag;
class CIcon;
class CKovDialogGuiType;

// The game's dialog window: a window with a title, a description, agree and
// decline buttons and country shields. The shields are icons of the GUI
// that follow the window when it is raised, shown, hidden or closed, but
// stay where they are when it is lowered.
class CKovDialogGui : public CFixedWindow
{
public:
    CKovDialogGui(const CKovDialogGuiType* type, CGraphics* graphics, CGui* gui, C3dObjectGroup* group,
                  int referenceWidth, int referenceHeight, C2dObject* parent = nullptr);
    ~CKovDialogGui() override;

    const char* GetKind() const override { return "dialog"; }
    void RaiseWindow() override;
    void ReleaseWindow() override;
    void Show() override;
    void Hide() override;
    // Its shields too.
    bool Owns(const CGuiObject* widget) const override;

    // Each does nothing when the window has no child of its name.
    void SetTitle(const CString& text);
    // The white colour code 0xA7 'W' shows as 0xA7 'b' on the dialog.
    void SetDescription(const CString& text);
    void SetAgreeText(const CString& text);
    void SetDeclineText(const CString& text);
    void SetLeftShield(const CCountryTag& tag);
    void SetRightShield(const CCountryTag& tag);

    CIcon* GetShield(const CString& name) const { return m_shieldIcons.Find(name); }
    const CList<CString>& GetShieldNames() const { return m_shieldNames; }

private:
    void SetBoxText(const char* box, const CString& text);
    void SetButtonText(const char* button, const CString& text);
    void SetShieldCountry(const char* shield, const CCountryTag& tag);
    template <typename TVisit>
    void ForEachShield(TVisit visit) const;

    CTernary<CIcon*> m_shieldIcons;
    CList<CString> m_shieldNames;
    CButtonObserverGlue<CKovDialogGui> m_dragGlue;
};

// The description as a dialog shows it: every 0xA7 'W' made 0xA7 'b'.
CString MakeDialogDescription(const CString& text);
