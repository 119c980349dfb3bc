#pragma once

#include "morvanelib/net/command.h"
#include "source/game/ref.h"

class CUnit;

// Sends a unit towards a province along a path searched now; a fleet held
// in battle only takes it as its withdrawal target. Only the machine that
// leads the unit's country may send it.
class CMoveCommand : public CCommand
{
public:
    static constexpr int kType = 539;

    CMoveCommand() : CCommand(kType) {}
    // With clear the route is replaced, else the new leg is appended; avoid
    // searches the very safe way, safe the safe way.
    CMoveCommand(CUnit& unit, int province, bool clear, bool safe, bool avoid);

    // "unit", "province", "location", then "clear", "safe" and "avoid"
    // when set, then the base keys.
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    // The unit exists and can reach the province of the map.
    bool IsValid() override;
    bool IsAllowedFrom(const CCommandSender& sender) override;
    void Execute() override;
    bool IsSessionCommand() const override { return false; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

private:
    void SearchPath(CUnit& unit);

    CRef m_unit;
    int m_province = 0;
    int m_location = 0;
    bool m_clear = false;
    bool m_safe = false;
    bool m_avoid = false;
};

// Dissolves a unit out of battle: its men go back to the owner's manpower
// and a leader lost with it at sea leaves the owner's leaders. Only the
// machine that leads the unit's country may send it.
class CDisbandCommand : public CCommand
{
public:
    static constexpr int kType = 841;

    CDisbandCommand() : CCommand(kType) {}
    explicit CDisbandCommand(CUnit& unit);

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    bool IsValid() override;
    bool IsAllowedFrom(const CCommandSender& sender) override;
    void Execute() override;
    bool IsSessionCommand() const override { return false; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

private:
    CRef m_unit;
};
