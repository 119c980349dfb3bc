#pragma once

#include "morvanelib/core/string.h"
#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/observers.h"
#include "morvanelib/gui/standardlistboxitem.h"

class CFrontEnd;
class CGui;
class CGuiListbox;
class CMetaserverChannel;
class CMetaserverGame;

// Texts from the lobby server are shown cut to these lengths.
inline constexpr int kLobbyShownNameLength = 64;
inline constexpr int kLobbyShownChatLength = 512;
CString CutLobbyText(const CString& text, int length);

// The instant text box of that name in the row, set to the text.
void SetRowText(CStandardlistboxItem& row, const char* box, const CString& text);

// Lists of the lobby views are shown only while the lobby is the front end's
// current view and the view that owns them is visible.
bool IsLobbyListDisplayable(const CFrontEnd& frontEnd, bool visible);
void ShowLobbyList(CGuiListbox* list, bool displayable);

// A row of the row type "ChannelSelectionItem": checking its box
// "ChannelSelectionButton" selects the row, and deselecting the row clears
// the box. The box and the text "button_text" show the caption.
class CCheckedLobbyRow : public CStandardlistboxItem, private COptionObserver
{
public:
    CCheckedLobbyRow(CGui* gui, const CString& caption, const CString& text);
    ~CCheckedLobbyRow() override;

private:
    void OnChecked();
    void OnOptionSelected(COption*) override {}
    void OnOptionDeselected(COption*) override;

    CCheckBoxObserverGlue<CCheckedLobbyRow> m_glue;
};

// A chat channel of the list; without a channel a placeholder.
class CChannelSelectionOption : public CCheckedLobbyRow
{
public:
    CChannelSelectionOption(CGui* gui, const CMetaserverChannel* channel);

    // The channel's name, as shown; empty for a placeholder.
    const CString& GetChannelName() const { return m_name; }

private:
    CString m_name;
};

// A user of the channel: clicking "ChannelUserSelectionButton" selects it.
class CUserSelectionOption : public CStandardlistboxItem
{
public:
    CUserSelectionOption(CGui* gui, const CString& user);
    ~CUserSelectionOption() override;

    const CString& GetUserName() const { return m_user; }

private:
    void OnClicked();

    CString m_user;
    CButtonObserverGlue<CUserSelectionOption> m_glue;
};
