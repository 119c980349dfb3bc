#pragma once

#include "morvanelib/command.h"

// Pauses the game through the current screen on every machine; kept for
// machines that join. value asks for a forced pause; option asks only for a
// pause, leaving a paused game as it is.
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
    // The host, or a machine that pauses in the name of its own player.
    bool IsAllowedFrom(const CCommandSender& sender) override;

    const CString& GetPlayerName() const { return m_name; }
    bool IsForced() const { return m_value; }
    bool IsOnlyWhenRunning() const { return m_option; }

private:
    CString m_name;
    bool m_value = false;
    bool m_option = false;
};
