#pragma once

#include "morvanelib/net/command.h"
#include "source/game/commandauthority.h"
#include "source/game/drawcount.h"

// One game hour, posted by the machine that drives the clock and run on
// every machine. It carries the driving machine's generator words as they
// were recorded at its previous hour, so that every machine can see that it
// has fallen out of step.
class CHourlyTickCommand : public CCommand
{
public:
    static constexpr int kType = 596;

    CHourlyTickCommand() : CCommand(kType) {}
    CHourlyTickCommand(int seed, int64_t count) : CCommand(kType), m_value(seed), m_range(CDrawCount::Of(count)) {}

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    void Execute() override;
    // A negative count is no machine's.
    bool IsValid() override { return m_range.IsSound(); }
    bool IsSessionCommand() const override { return false; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;
    // Only the machine that drives the clock.
    bool IsAllowedFrom(const CCommandSender& sender) override { return IsHostSender(sender); }

    int GetSeed() const { return m_value; }
    int64_t GetCount() const { return m_range.Get(); }

private:
    int m_value = -1;
    CDrawCount m_range{-1, 0};
};

// One step faster or slower, within the clock's speeds.
class CGameSpeedCommand : public CCommand
{
public:
    CGameSpeedCommand(int type, int step) : CCommand(type), m_step(step) {}

    void Execute() override;
    bool IsValid() override { return true; }
    bool IsSessionCommand() const override { return false; }
    // Only the host sets the pace of every machine.
    bool IsAllowedFrom(const CCommandSender& sender) override { return IsHostSender(sender); }

private:
    int m_step;
};

class CIncreaseGameSpeedCommand : public CGameSpeedCommand
{
public:
    static constexpr int kType = 601;

    CIncreaseGameSpeedCommand() : CGameSpeedCommand(kType, 1) {}
    std::unique_ptr<CCommand> Clone(const CString& name) const override;
};

class CDecreaseGameSpeedCommand : public CGameSpeedCommand
{
public:
    static constexpr int kType = 602;

    CDecreaseGameSpeedCommand() : CGameSpeedCommand(kType, -1) {}
    std::unique_ptr<CCommand> Clone(const CString& name) const override;
};
