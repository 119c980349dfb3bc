#pragma once

#include <cstdint>

#include "morvanelib/net/command.h"
#include "source/game/commandauthority.h"
#include "source/game/drawcount.h"

// The most draws a machine takes from another: one out of step replays up to
// the count it is sent. The largest worlds draw about 2^29 numbers a game
// year, so this is over a century of them, and a replay to it takes about a
// minute (2^32 draws take 3 to 4 s); 2^63 would take centuries.
constexpr int64_t kMostDrawsFromAnother = int64_t{1} << 36;
// Sound (not negative) and no more than kMostDrawsFromAnother.
bool IsCountFromAnother(const CDrawCount& count);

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
    bool IsValid() override { return IsCountFromAnother(m_range); }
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
