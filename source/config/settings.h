#pragma once

#include "morvanelib/core/array.h"
#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"
#include "morvanelib/settings/systemsettings.h"
#include "morvanelib/text/grammartags.h"
#include "source/map/maprenderingoptions.h"

// The player's settings: the engine's keys of "settings.txt" and the game's.
class CSettings : public CSystemSettings
{
public:
    // One per message-log category: combat, diplomacy, units, provinces,
    // events, others.
    static constexpr int kCategoryCount = 6;

    CSettings();

    // The grammar request of the player's language.
    CGrammarTags GetGuiBlock() const { return m_gui.m_language; }
    CMapRenderingOptions& GetMapRenderingOptions() { return m_mapRenderingOptions; }
    const CString& GetLastPlayer() const { return m_lastPlayer; }
    void SetLastPlayer(const CString& lastPlayer) { m_lastPlayer = lastPlayer; }
    const CString& GetLastHost() const { return m_lastHost; }
    void SetLastHost(const CString& lastHost) { m_lastHost = lastHost; }
    const CString& GetServerAddress() const { return m_serverAddress; }
    void SetServerAddress(const CString& address) { m_serverAddress = address; }
    // 0 never, 1 monthly, 2 half-yearly, 3 yearly, 4 every five years.
    int GetAutosaveInterval() const { return m_autosaveInterval; }
    // An index outside 0 to 4 is refused.
    void SetAutosaveInterval(int interval);
    // The ids of the opened outliner groups; changed in place by the outliner.
    CList<int>& GetOutlinerSettings() { return m_outliner; }
    bool GetSimple() const { return m_simple; }
    void SetSimple(bool simple) { m_simple = simple; }
    // 0 shows a message-log category; changed in place by the message log.
    CArray<int>& GetCategories() { return m_categories; }

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

private:
    void ReadAutosave(CTokenReader& reader);

    CMapRenderingOptions m_mapRenderingOptions;
    CString m_lastPlayer;
    CString m_lastHost;
    CString m_serverAddress;
    int m_autosaveInterval = 3;
    CList<int> m_outliner;
    bool m_simple = true;
    CArray<int> m_categories;
};

// Made with the defaults on first use.
CSettings* GetSettings();
// Released at shut-down (source/app/programobjects.h).
void DestroySettings();

// "NEVER", "MONTHLY", "HALFYEAR", "YEARLY", "FIVE_YEAR"; empty outside 0 to 4.
CString AutosaveIntervalToText(int interval);
// The index of one of those texts (exact); -1 for any other text.
int AutosaveTextToInterval(const CString& text);
