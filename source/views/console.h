#pragma once

#include <memory>

#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"
#include "morvanelib/gui/listboxitem.h"
#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/option.h"
#include "morvanelib/gui/simplelistbox.h"

class CEditBox;
struct CKeyStroke;
class CGraphics;
class CGui;
class CTextBox;

// One output line of the console: a row whose text box ("ConsoleText")
// draws the line; every row operation goes to the text box.
class CConsoleMemberOption : public COption, public TListboxItem
{
public:
    CConsoleMemberOption(CGui* gui, const CString& text);
    ~CConsoleMemberOption() override;
    CConsoleMemberOption(const CConsoleMemberOption&) = delete;
    CConsoleMemberOption& operator=(const CConsoleMemberOption&) = delete;

    void SetPosition(CPoint<short> position) override;
    void SetDepth(float depth) override;
    void ReleaseWindow() override;
    CPoint<short> GetSize() const override;
    void Show() override;
    void Hide() override;
    CPoint<int> GetPosition() const override;
    CPoint<int> GetAnchor() const override { return GetPosition(); }
    void AttachTo(C2dObject* parent) override;
    void OnBroughtToFront() override;
    bool Owns(const CGuiObject* widget) const override;

    const CString& GetText() const { return m_text; }

private:
    CTextBox* m_textBox;
    CString m_text;
};

// The developer console: a command line over the last ten output lines,
// laid over the map while a game runs. A line confirmed with Enter runs
// through the console's interpreter (source/views/consolecommands.h); typed
// lines are kept in a history, also in "console_history.txt" in the working
// folder, which the arrow keys browse.
class CConsole
{
public:
    static constexpr int kMaxLines = 10;
    static constexpr int kMaxHistory = 10;

    // The widgets of the layout types "console_edit", "console_list" and
    // "ConsoleText"; the history of the file. Hidden.
    CConsole(CGraphics* graphics, CGui* gui);
    ~CConsole();
    CConsole(const CConsole&) = delete;
    CConsole& operator=(const CConsole&) = delete;

    // Shown, the command line has the keyboard and lies on top.
    void Show();
    void Hide();
    bool IsVisible() const { return m_visible; }
    // Above the windows opened after the console; every frame while shown.
    void KeepOnTop();
    // The key that shows and hides the console: the section sign, or the
    // grave accent where the keyboard has none, by the key's low byte.
    static bool IsToggleKey(const CKeyStroke& stroke);
    // Older, stopping at the oldest entry.
    void HistoryUp();
    // Newer, ending at an empty line; nothing while not browsing.
    void HistoryDown();
    // A row at the bottom; the oldest goes beyond ten.
    void AddLine(const CString& text);
    // Runs the command line's text, which it empties.
    void Execute();

    // Output lines, oldest first; history entries, newest first.
    CList<CString> GetLines() const;
    const CList<CString>& GetHistory() const { return m_history; }
    CEditBox* GetEditBox() const { return m_edit; }
    CSimpleListbox<CConsoleMemberOption>& GetList() const { return *m_list; }

private:
    void LoadHistory();
    void Remember(const CString& line);
    void PutInEditBox(const CString& text);
    void ShowList();

    CGraphics* m_graphics;
    CGui* m_gui;
    std::unique_ptr<CSimpleListbox<CConsoleMemberOption>> m_list;
    CTextBufferObserverGlue<CConsole> m_glue;
    CEditBox* m_edit = nullptr;
    int m_maxLines = kMaxLines;
    bool m_visible = false;
    CList<CString> m_history;
    int m_historyPos = -1;
};
