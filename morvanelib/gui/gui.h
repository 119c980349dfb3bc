#pragma once

#include <memory>

#include "morvanelib/core/list.h"
#include "morvanelib/gui/guitypetable.h"
#include "morvanelib/input/inputeventlist.h"
#include "morvanelib/text/grammartags.h"
#include "morvanelib/tokens/persistent.h"

class C3dButton;
class C3dObjectGroup;
class CCursorDevice;
class CEditBox;
class CFontMeasure;
class CGraphics;
class CGuiButton;
class CGuiListbox;
class CInstantTextBox;
class CGuiObject;
class CIcon;
class CSpriteButton;
class CTooltipButton;
class CGuiSettings;
class CGuiType;
class CKeyboardDevice;
class CTextBox;
class CTextBoxType;
class CTextLayout;
class C2dObject;
class CCheckBox;
class CFixedWindow;
class CRadioButtonGroup;
class CScrollbar;
class CScrollbarGroup;
class CScrollWindow;
class CStandardlistboxItem;
class TWindow;
template <class T>
class COverlappingElementsBox;

// The interface of the GUI manager: the per-frame dispatch and the objects
// it builds by type name and keeps on screen.
class TGui
{
public:
    virtual ~TGui() = default;
    virtual void HandleInput(CCursorDevice* pointer, CKeyboardDevice* keyboard, CInputEventList& events) = 0;
    virtual void HandleKey(CCursorDevice* pointer, CKeyboardDevice* keyboard, const CKeyStroke& key) = 0;
    virtual CTextBox* CreateTextBox(const CString& typeName) = 0;
    virtual void AddObject(CGuiObject* object) = 0;
    virtual CGuiType* FindType(const CString& name) const = 0;
    virtual float GetTopDepth() const = 0;
    virtual CString GetClipboardText() const = 0;
    virtual void DeleteAll() = 0;
    virtual void SetFocus(CGuiObject* object) = 0;
    virtual void MoveToHead(CGuiObject* object) = 0;
    virtual void HandleUnconsumed(CInputEvent& event) = 0;
    virtual CGuiButton* CreateButton(const CString& typeName) = 0;
    virtual CSpriteButton* CreateSpriteButton(const CString& typeName) = 0;
    virtual CTooltipButton* CreateTooltipButton(const CString& typeName) = 0;
    virtual CIcon* CreateIcon(const CString& typeName, C3dObjectGroup* scene) = 0;
};

// The GUI manager: the types of the layout files by name, the objects alive
// on screen (it owns both), the keyboard focus and the shared clipboard
// text. Layout files hold at the top level only "guitypes" blocks.
class CGui : public TGui, public CPersistent
{
public:
    CGui(CGraphics* graphics, CGuiSettings* settings = nullptr);
    ~CGui() override;

    void ReadField(CTokenReader& reader, int key) override;
    // Reads the type blocks of a "guitypes" block into the type table.
    void ReadTypeBlock(CTokenReader& reader);
    // Throws CFileException when the file cannot be opened.
    void ReadLayoutFile(const CString& path);
    // Resolves every type of the table, in the order of their names; run
    // after the layout files are read and after one is read again.
    void ForEachType();

    CGuiType* FindType(const CString& name) const override { return m_types.Find(name); }
    const CGuiTypeTable& GetTypes() const { return m_types; }

    // A new, empty type for a top-level keyword, with its source file set;
    // null for any other key, whose value is skipped as "Unexpected".
    virtual CGuiType* CreateType(CTokenReader& reader, int key);

    // The dispatch of one frame's events (see the Tab, focus and deferred
    // deletion rules in the source).
    void HandleInput(CCursorDevice* pointer, CKeyboardDevice* keyboard, CInputEventList& events) override;
    void HandleKey(CCursorDevice* pointer, CKeyboardDevice* keyboard, const CKeyStroke& key) override;
    void HandleUnconsumed(CInputEvent& event) override;

    // An unknown name or a type of another kind is logged and gives null;
    // CreateTextBox falls back to "defaultTextBox", then to a built-in type.
    CTextBox* CreateTextBox(const CString& typeName) override;
    // An unknown name or a type of another kind is logged and gives null.
    CEditBox* CreateEditBox(const CString& typeName);
    // A free-standing layout on the clipboard and the font "fps"; the caller
    // owns it, the manager never lists it.
    std::unique_ptr<CTextLayout> CreateTextLayout();

    // Windows, scrollbars and toggles by type name, at the head of the list;
    // an unknown name or a type of another kind is logged and gives null.
    // A window is placed in the screen area, under the root group's
    // windows or under the given 2D parent.
    CFixedWindow* CreateWindow(const CString& typeName);
    CFixedWindow* CreateChildWindow(const CString& typeName, C2dObject* parent);
    // Hidden, at the type's position, moving within the screen.
    CScrollWindow* CreateScrollWindow(const CString& typeName);
    CScrollbar* CreateScrollbar(const CString& typeName);
    CScrollbarGroup* CreateScrollbarGroup(const CString& typeName);
    CCheckBox* CreateCheckBox(const CString& typeName);
    // The members are the window's check boxes of the names the type lists.
    CRadioButtonGroup* CreateRadioButtonGroup(const CString& typeName, TWindow* window);
    // Placed on the screen, at the graphics root.
    CGuiListbox* CreateListbox(const CString& typeName);
    CInstantTextBox* CreateInstantTextBox(const CString& typeName);
    // Hidden and empty, at the type's position under the graphics root.
    COverlappingElementsBox<CStandardlistboxItem>* CreateOverlappingElementsBox(const CString& typeName);
    // Hidden, its mesh made in the parent scene.
    C3dButton* Create3dButton(const CString& typeName, C3dObjectGroup* parent);

    void AddObject(CGuiObject* object) override;
    // The widgets of button and icon types, put at the head of the object
    // list; null for a name not loaded or of another kind, or a button
    // that could not be built.
    CGuiButton* CreateButton(const CString& typeName) override;
    CSpriteButton* CreateSpriteButton(const CString& typeName) override;
    CTooltipButton* CreateTooltipButton(const CString& typeName) override;
    CIcon* CreateIcon(const CString& typeName, C3dObjectGroup* scene) override;
    float GetTopDepth() const override;
    CString GetClipboardText() const override { return m_clipboard; }
    CString& GetClipboard() { return m_clipboard; }
    void DeleteAll() override;
    void SetFocus(CGuiObject* object) override;
    void MoveToHead(CGuiObject* object) override;
    void MoveToTail(CGuiObject* object);
    void CloseAll();
    bool HasWindow(const CGuiObject* object) const;
    bool FocusNext();

    // While set, a right click of the player's land units on the map opens
    // their orders dialog instead of moving them at once.
    bool IsOrderMode() const { return m_orderMode; }
    void SetOrderMode(bool orderMode) { m_orderMode = orderMode; }

    CGuiObject* GetFocusObject() const { return m_focus; }
    CGuiObject* GetHoveredObject() const { return m_hovered; }
    void SetHoveredObject(CGuiObject* object) { m_hovered = object; }
    // An object of the list was released or asked for the focus.
    void NoteRelease() { m_releasePending = true; }
    void NoteFocusRequest() { m_focusRequestPending = true; }
    CKeyboardDevice* GetKeyboard() const { return m_keyboard; }
    const CList<CGuiObject*>& GetObjects() const { return m_objects; }
    C3dObjectGroup& GetRootGroup() { return *m_rootGroup; }
    CGuiSettings* GetSettings() const { return m_settings; }

    CGraphics* GetGraphics() const { return m_graphics; }
    // The language in which the layouts' texts are rendered.
    const CGrammarTags& GetTextSettings() const { return m_textSettings; }
    void SetTextSettings(const CGrammarTags& settings) { m_textSettings = settings; }

    // The widget tree, one line per object of the list from head to tail.
    CString DumpObjects() const;
    // A window and its children in the order they are drawn, indented by
    // level.
    CString DumpWindow(const CFixedWindow& window) const;

protected:
    // The screen size handed to widgets as their reference area.
    std::pair<int, int> GetReferenceSize() const;
    // The type a creator builds from; an unknown name or a type of another
    // kind is logged and gives null.
    template <class T>
    T* FindTypeOfKind(const CString& name) const
    {
        CGuiType* type = FindType(name);
        auto* typed = dynamic_cast<T*>(type);
        if (!typed)
            LogCreatorType(name, type != nullptr);
        return typed;
    }

private:
    static void LogCreatorType(const CString& name, bool otherKind);
    // The widget, at the head of the object list when there is one.
    template <class TWidget>
    TWidget* Added(TWidget* widget);
    void DeleteReleasedObjects();
    void OfferKey(CInputEvent& event, CCursorDevice* pointer);
    void OfferPointer(CInputEvent& event, CCursorDevice* pointer, float x, float y);
    void UpdateObjects(CCursorDevice* pointer);
    void MoveFocusToRequest();
    void DeleteObjects();
    // A walk of the object list from head to tail over the visible objects
    // not removed, while the stop flag is clear; the visit answers true to
    // end the walk.
    template <typename TVisit>
    void WalkVisible(TVisit&& visit);

    CGraphics* m_graphics;
    CGuiSettings* m_settings;
    CGrammarTags m_textSettings;
    CGuiTypeTable m_types;
    CList<CGuiObject*> m_objects;
    CString m_clipboard;
    CGuiObject* m_hovered = nullptr;
    bool m_stop = false;
    bool m_releasePending = false;
    bool m_focusRequestPending = false;
    bool m_orderMode = false;
    CGuiObject* m_focus = nullptr;
    CKeyboardDevice* m_keyboard = nullptr;
    CInputEventList m_keyEvents;
    std::unique_ptr<C3dObjectGroup> m_rootGroup;
    // The text box type of last resort, when no "defaultTextBox" is loaded.
    std::unique_ptr<CTextBoxType> m_builtInTextBoxType;
    // The font "fps" as the free-standing layouts measure with it.
    std::unique_ptr<CFontMeasure> m_layoutFont;
};

// The live GUI manager, or null.
CGui* GetGui();
