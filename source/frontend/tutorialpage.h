#pragma once

#include <array>
#include <vector>

#include "morvanelib/core/point.h"
#include "morvanelib/core/string.h"
#include "morvanelib/gui/observerglue.h"
#include "morvanelib/tokens/persistent.h"
#include "source/country/countrytag.h"
#include "source/script/effect.h"
#include "source/script/trigger.h"

class CFixedWindow;
class CGui;

// One step of a tutorial chapter: its windows with their texts, the effects
// it runs and the views, map mode and camera it asks the in-game screen for
// when it opens, and the condition or next button that ends it. A plain page
// shows one main window; an interactive one shows its windows 0 to 2 (task,
// hint and done) and ends only through a next button.
class CTutorialPage : public CPersistent
{
public:
    static constexpr int kWindowSlots = 10;
    static constexpr int kArgumentSlots = 10;
    static constexpr int kMainTexts = 10;

    struct CArgument
    {
        CString name;
        CString value;
    };

    // The chapter's values at the moment the page's key was read.
    CTutorialPage(const CString& windowType, bool exclusive, bool interactive, const CCountryTag& country);
    ~CTutorialPage() override;
    CTutorialPage(const CTutorialPage&) = delete;
    CTutorialPage& operator=(const CTutorialPage&) = delete;

    // Unknown keys are skipped with their value or block; keys that name a
    // window slot or argument past the tenth, or a window before the first
    // "window", are logged with file and line and ignored.
    void ReadField(CTokenReader& reader, int key) override;

    // Runs the effects and shows the windows; the requests go to the
    // current idler.
    void Open();
    // False once the page is done: its next button was pressed, or its
    // condition held on a plain page.
    bool IsRunning();
    // Hides and releases the windows the GUI still has.
    void CloseWindows();
    void OnNext();
    void OnHint();

    bool IsInteractive() const { return m_interactive; }
    bool IsExclusive() const { return m_exclusive; }
    const CCountryTag& GetCountry() const { return m_country; }
    const CString& GetWindowType() const { return m_windowType; }
    int GetWindowCount() const { return m_windowCount; }
    const CString& GetWindowTypeAt(int slot) const { return m_windowTypes[slot]; }
    const CString& GetWindowText(int slot) const { return m_windowTexts[slot]; }
    const std::vector<CArgument>& GetArguments() const { return m_arguments; }
    const std::vector<CString>& GetOpenList() const { return m_openList; }
    int GetSelectProvince() const { return m_selectProvince; }
    int GetGotoProvince() const { return m_gotoProvince; }
    int GetZoom() const { return m_zoom; }
    bool HasConditions() const { return m_trigger.GetSize() > 0; }
    CFixedWindow* GetMainWindow() const { return m_mainWindow; }
    CFixedWindow* GetWindow(int slot) const { return m_windows[slot]; }

private:
    void ReadWindowField(CTokenReader& reader, int key);
    void ReadArguments(CTokenReader& reader);
    // The slot of the latest "window" key; -1, logged, when there is none
    // or it was refused.
    int LatestWindowSlot(CTokenReader& reader) const;
    void OpenInteractive(CGui& gui);
    void OpenPlain(CGui* gui);
    void SendRequests() const;
    void CreateInteractiveWindow(CGui& gui, int slot);
    CString RenderWindowText(int slot) const;

    CEffect m_effects;
    CString m_windowType;
    CPoint<int> m_windowPosition;
    CPoint<int> m_windowSize;
    std::array<CString, kMainTexts> m_texts;
    std::vector<CString> m_openList;
    std::vector<CString> m_closeList;
    bool m_interactive;
    bool m_exclusive;
    int m_selectProvince = -1;
    int m_gotoProvince = -1;
    CString m_mapMode;
    int m_zoom = 0;
    int m_windowCount = 0;
    std::array<CString, kWindowSlots> m_windowTypes;
    std::array<CString, kWindowSlots> m_windowTexts;
    std::array<CPoint<int>, kWindowSlots> m_windowPositions;
    std::array<CPoint<int>, kWindowSlots> m_windowSizes;
    std::vector<CArgument> m_arguments;
    int m_selectUnits = -1;
    std::array<CFixedWindow*, kWindowSlots> m_windows{};
    CCountryTag m_country;
    CAndTrigger m_trigger;
    bool m_nextRequested = false;
    CFixedWindow* m_mainWindow = nullptr;
    CButtonObserverGlue<CTutorialPage> m_nextGlue;
    CButtonObserverGlue<CTutorialPage> m_hintGlue;
};
