#pragma once

#include "morvanelib/net/command.h"
#include "source/country/countrytag.h"
#include "source/game/ref.h"

class CLeader;

// The commands that manage a country's military leaders. They write the
// base keys first. Only the machine that leads the country of every leader
// and unit named may send one.

// Makes a new leader "Mr Generic" of the template's rank and type for a
// real country. Built by no screen or AI here: it runs when one is received
// or read.
class CCreateLeaderCommand : public CCommand
{
public:
    static constexpr int kType = 566;

    CCreateLeaderCommand() : CCommand(kType) {}
    CCreateLeaderCommand(const CCountryTag& country, int rank, int type);

    // The base keys, "country", then "leader" as the leader writer has it.
    void WriteFields(CTokenWriter& writer) override;
    // Of the leader's block only the rank and the type are taken.
    void ReadField(CTokenReader& reader, int key) override;
    // A real country, rank 1 to 4, type land, sea or air.
    bool IsValid() override;
    bool IsAllowedFrom(const CCommandSender& sender) override;
    int GetActingCountryIndex() override { return m_country.GetIndex(); }
    void Execute() override;
    bool IsSessionCommand() const override { return false; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

private:
    CCountryTag m_country;
    int m_rank = 0;
    int m_leaderType = 0;
};

// Puts a leader in command of a unit, or with the null leader takes the
// unit's leader away.
class CAssignLeaderCommand : public CCommand
{
public:
    static constexpr int kType = 876;

    CAssignLeaderCommand() : CCommand(kType) {}
    CAssignLeaderCommand(CUnit& unit, CLeader& leader);

    // The base keys, "leader" while it names a leader, then "unit".
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    bool IsValid() override;
    bool IsAllowedFrom(const CCommandSender& sender) override;
    int GetActingCountryIndex() override;
    void Execute() override;
    bool IsSessionCommand() const override { return false; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

private:
    // The real leader named; null for none and for the null leader.
    CLeader* ResolveLeader();

    CRef m_leader;
    CRef m_unit;
};

// Moves a leader one rank up (upper) or down, within ranks 1 to 4; a land
// leader leaves the unit whose level may no longer fit.
class CPromoteLeaderCommand : public CCommand
{
public:
    static constexpr int kType = 1372;

    CPromoteLeaderCommand() : CCommand(kType) {}
    CPromoteLeaderCommand(CLeader& leader, bool upper);

    // The base keys, "leader" while it names a leader, "upper" always.
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    bool IsValid() override;
    bool IsAllowedFrom(const CCommandSender& sender) override;
    int GetActingCountryIndex() override;
    void Execute() override;
    bool IsSessionCommand() const override { return false; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

private:
    CLeader* ResolveLeader();
    int GetNewRank(const CLeader& leader) const;

    CRef m_leader;
    bool m_upper = false;
};

// Turns a country's automatic leader assignment over.
class CToggleAutoAssignLeadersCommand : public CCommand
{
public:
    static constexpr int kType = 1390;

    CToggleAutoAssignLeadersCommand() : CCommand(kType) {}
    explicit CToggleAutoAssignLeadersCommand(const CCountryTag& country) : CCommand(kType), m_country(country) {}

    // The base keys, then "country".
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    bool IsValid() override;
    bool IsAllowedFrom(const CCommandSender& sender) override;
    int GetActingCountryIndex() override { return m_country.GetIndex(); }
    void Execute() override;
    bool IsSessionCommand() const override { return false; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

private:
    CCountryTag m_country;
};
