#pragma once

#include "morvanelib/core/array.h"
#include "morvanelib/net/command.h"
#include "source/game/commandauthority.h"
#include "source/game/kovdate.h"
#include "source/history/bookmark.h"

// The game set-up's commands: the bookmark, the reset, the game-play options
// and the start date. Every machine executes them, and they are kept for
// machines that join, which so rebuild the same set-up. Only the host sends
// them.

// Hands a bookmark to the current screen's set-up view.
class CSelectBookmark : public CCommand
{
public:
    static constexpr int kType = 406;

    CSelectBookmark() : CCommand(kType) {}
    explicit CSelectBookmark(const CBookmark& bookmark) : CCommand(kType), m_bookmark(bookmark) {}

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    void Execute() override;
    bool IsValid() override { return true; }
    bool IsSessionCommand() const override { return true; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;
    bool IsAllowedFrom(const CCommandSender& sender) override { return IsHostSender(sender); }

    const CBookmark& GetBookmark() const { return m_bookmark; }

private:
    CBookmark m_bookmark;
};

class CClearBookmark : public CCommand
{
public:
    static constexpr int kType = 407;

    CClearBookmark() : CCommand(kType) {}

    void Execute() override;
    bool IsValid() override { return true; }
    bool IsSessionCommand() const override { return true; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;
    bool IsAllowedFrom(const CCommandSender& sender) override { return IsHostSender(sender); }
};

// The set-up screen takes the game back to the scenario's start; clear also
// drops the players and their countries.
class CResetGame : public CCommand
{
public:
    static constexpr int kType = 413;

    CResetGame() : CCommand(kType) {}
    explicit CResetGame(bool clear) : CCommand(kType), m_clear(clear) {}

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    void Execute() override;
    bool IsValid() override { return true; }
    bool IsSessionCommand() const override { return true; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;
    bool IsAllowedFrom(const CCommandSender& sender) override { return IsHostSender(sender); }

    bool IsClear() const { return m_clear; }

private:
    bool m_clear = false;
};

// The game-play options, of which the first is the difficulty.
class CSetGamePlayOptions : public CCommand
{
public:
    static constexpr int kType = 1469;

    CSetGamePlayOptions() : CCommand(kType) {}
    explicit CSetGamePlayOptions(const CArray<int>& options) : CCommand(kType), m_options(options) {}

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    void Execute() override;
    // The list begins with a difficulty of the game's range.
    bool IsValid() override;
    bool IsSessionCommand() const override { return true; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;
    bool IsAllowedFrom(const CCommandSender& sender) override { return IsHostSender(sender); }

    const CArray<int>& GetOptions() const { return m_options; }

private:
    CArray<int> m_options;
};

// Moves the world to a start date through the scenario history, forwards or
// backwards, and shows it on the political map.
class CSetHistoryDate : public CCommand
{
public:
    static constexpr int kType = 855;
    // The political map mode with the layers it draws.
    static constexpr int kLayerMask = 0xFF9A;
    static constexpr int kMapMode = 2;

    CSetHistoryDate() : CCommand(kType) {}
    explicit CSetHistoryDate(const CKovDate& date) : CCommand(kType), m_date(date) {}

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    void Execute() override;
    // Refused outside the defines' dates, and once the game has started:
    // the history then belongs to it.
    bool IsValid() override;
    bool IsSessionCommand() const override { return true; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;
    bool IsAllowedFrom(const CCommandSender& sender) override { return IsHostSender(sender); }

    const CKovDate& GetDate() const { return m_date; }

private:
    CKovDate m_date;
};

// Runs the scenario history from the game's date to the date, forwards or
// backwards, and shows the world on the political map.
void RunHistoryTo(const CKovDate& date);
