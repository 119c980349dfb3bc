#pragma once

#include "morvanelib/net/command.h"
#include "source/game/commandauthority.h"
#include "source/game/clockcommands.h"
#include "source/game/drawcount.h"

// Commands that steer a running game or its start through the current
// screen: start, quit, pause, autosave, and the shared random generator.
// Only the host sends them, but a player may pause the game.

// Pauses the game through the current screen on every machine; kept for
// machines that join. value asks for a forced pause; option asks only for a
// pause, leaving a paused game as it is. The host's clock reading at
// admission travels with it, so that every machine times the pause alike.
class CPauseGame : public CCommand
{
public:
    static constexpr int kType = 875;

    CPauseGame() : CCommand(kType) {}
    CPauseGame(const CString& playerName, bool forced, bool onlyWhenRunning);

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    void Execute() override;
    bool IsValid() override { return true; }
    bool IsSessionCommand() const override { return true; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;
    // The host, or a machine that asks for a plain pause in the name of its
    // own player; only the host forces one.
    bool IsAllowedFrom(const CCommandSender& sender) override;
    void OnAdmitted() override;

    const CString& GetPlayerName() const { return m_name; }
    bool IsForced() const { return m_value; }
    bool IsOnlyWhenRunning() const { return m_option; }
    // Seconds, carried in tenths.
    double GetHostClock() const { return m_hostClockTenths / 10.0; }
    void SetHostClock(double seconds) { m_hostClockTenths = static_cast<int>(seconds * 10.0); }

private:
    CString m_name;
    bool m_value = false;
    bool m_option = false;
    int m_hostClockTenths = 0;
};

// Asks the current screen to start the game: the front end launches it, the
// in-game screen begins its multiplayer handling.
class CStartGame : public CCommand
{
public:
    static constexpr int kType = 856;

    CStartGame() : CCommand(kType) {}

    void Execute() override;
    bool IsValid() override { return true; }
    bool IsSessionCommand() const override { return true; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;
    bool IsAllowedFrom(const CCommandSender& sender) override { return IsHostSender(sender); }
};

// Registered so that a received one is executed; it does nothing.
class CQuit : public CCommand
{
public:
    static constexpr int kType = 857;

    CQuit() : CCommand(kType) {}

    bool IsValid() override { return true; }
    bool IsSessionCommand() const override { return true; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;
    bool IsAllowedFrom(const CCommandSender& sender) override { return IsHostSender(sender); }
};

// Sets the shared random generator to a seed and a draw count on every
// machine, so that all of them draw the same numbers from then on.
class CSetRandomSeed : public CCommand
{
public:
    static constexpr int kType = 874;

    CSetRandomSeed() : CCommand(kType) {}
    CSetRandomSeed(int seed, int64_t count) : CCommand(kType), m_seed(seed), m_count(CDrawCount::Of(count)) {}

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    void Execute() override;
    bool IsValid() override { return IsCountFromAnother(m_count); }
    bool IsSessionCommand() const override { return true; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;
    bool IsAllowedFrom(const CCommandSender& sender) override { return IsHostSender(sender); }

    int GetSeed() const { return m_seed; }
    int64_t GetCount() const { return m_count.Get(); }

private:
    int m_seed = 0;
    CDrawCount m_count;
};

// The in-game screen's autosave request: start asks for a save, no ends one.
class CAutosave : public CCommand
{
public:
    static constexpr int kType = 964;

    CAutosave() : CCommand(kType) {}
    explicit CAutosave(bool start) : CCommand(kType), m_start(start) {}

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    void Execute() override;
    bool IsValid() override { return true; }
    bool IsSessionCommand() const override { return false; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;
    bool IsAllowedFrom(const CCommandSender& sender) override { return IsHostSender(sender); }

    bool IsStart() const { return m_start; }

private:
    bool m_start = false;
};
