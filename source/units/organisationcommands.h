#pragma once

#include "morvanelib/core/list.h"
#include "source/units/unitcommand.h"

// The commands that change a unit or a brigade without moving it. Only the
// machine that leads the country of every unit or brigade named may send
// one.

// Dissolves a brigade out of battle: a ship goes down with the sunk ships,
// any other brigade is gone at once. Built by no screen or AI here: it runs
// when one is received or read.
class CDisbandRegimentCommand : public CCommand
{
public:
    static constexpr int kType = 842;

    CDisbandRegimentCommand() : CCommand(kType) {}

    // "sub_unit", then the base keys.
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    // The brigade belongs to a unit out of battle.
    bool IsValid() override;
    bool IsAllowedFrom(const CCommandSender& sender) override;
    int GetActingCountryIndex() override;
    void Execute() override;
    bool IsSessionCommand() const override { return false; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

private:
    CRef m_subUnit;
};

// A command about a list of units, one "unit" entry each in list order; the
// last unit's owner acts.
class CUnitListCommand : public CCommand
{
public:
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    // The list holds units, each once.
    bool IsValid() override;
    bool IsAllowedFrom(const CCommandSender& sender) override;
    int GetActingCountryIndex() override;
    bool IsSessionCommand() const override { return false; }

protected:
    explicit CUnitListCommand(int type) : CCommand(type) {}
    CUnitListCommand(int type, const CList<CUnit*>& units);
    // The units, resolved afresh; false when one is gone.
    bool ResolveUnits(CList<CUnit*>& units);

    CList<CRef> m_units;
};

// Merges every later unit of the list into the first, which survives.
class CMergeCommand : public CUnitListCommand
{
public:
    static constexpr int kType = 843;

    CMergeCommand() : CUnitListCommand(kType) {}
    explicit CMergeCommand(const CList<CUnit*>& units) : CUnitListCommand(kType, units) {}

    // The last unit's owner may merge the units.
    bool IsValid() override;
    void Execute() override;
    std::unique_ptr<CCommand> Clone(const CString& name) const override;
};

// Asks for reinforcement of the units; what it should do is open, so it
// changes nothing.
class CReinforceCommand : public CUnitListCommand
{
public:
    static constexpr int kType = 844;

    CReinforceCommand() : CUnitListCommand(kType) {}
    explicit CReinforceCommand(const CList<CUnit*>& units) : CUnitListCommand(kType, units) {}

    std::unique_ptr<CCommand> Clone(const CString& name) const override;
};

// Gives a unit a name of at most 64 bytes on one line.
class CRenameUnitCommand : public CUnitCommand
{
public:
    static constexpr int kType = 861;

    CRenameUnitCommand() : CUnitCommand(kType) {}
    CRenameUnitCommand(CUnit& unit, const CString& name) : CUnitCommand(kType, unit), m_newName(name) {}

    bool IsValid() override;
    void Execute() override;
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

protected:
    // "name".
    void WriteOwnFields(CTokenWriter& writer) override;
    bool ReadOwnField(CTokenReader& reader, int key) override;

private:
    CString m_newName;
};

// Gives a brigade a name of at most 64 bytes on one line.
class CRenameSubUnitCommand : public CCommand
{
public:
    static constexpr int kType = 862;

    CRenameSubUnitCommand() : CCommand(kType) {}
    CRenameSubUnitCommand(CSubUnit& subUnit, const CString& name);

    // "sub_unit", "name", then the base keys.
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    bool IsValid() override;
    bool IsAllowedFrom(const CCommandSender& sender) override;
    int GetActingCountryIndex() override;
    void Execute() override;
    bool IsSessionCommand() const override { return false; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

private:
    CRef m_subUnit;
    CString m_newName;
};

// Turns one of a unit's switches over.
class CToggleUnitCommand : public CUnitCommand
{
public:
    void Execute() override;

protected:
    using CUnitCommand::CUnitCommand;
    virtual void Toggle(CUnit& unit) = 0;
};

// Whether the unit takes reinforcements.
class CToggleReinforceCommand : public CToggleUnitCommand
{
public:
    static constexpr int kType = 1252;

    CToggleReinforceCommand() : CToggleUnitCommand(kType) {}
    explicit CToggleReinforceCommand(CUnit& unit) : CToggleUnitCommand(kType, unit) {}

    std::unique_ptr<CCommand> Clone(const CString& name) const override;

protected:
    void Toggle(CUnit& unit) override;
};

// Whether the unit takes upgrades.
class CToggleUpgradeCommand : public CToggleUnitCommand
{
public:
    static constexpr int kType = 1253;

    CToggleUpgradeCommand() : CToggleUnitCommand(kType) {}
    explicit CToggleUpgradeCommand(CUnit& unit) : CToggleUnitCommand(kType, unit) {}

    std::unique_ptr<CCommand> Clone(const CString& name) const override;

protected:
    void Toggle(CUnit& unit) override;
};

// Whether the unit is served first.
class CTogglePrioritizeCommand : public CToggleUnitCommand
{
public:
    static constexpr int kType = 1251;

    CTogglePrioritizeCommand() : CToggleUnitCommand(kType) {}
    explicit CTogglePrioritizeCommand(CUnit& unit) : CToggleUnitCommand(kType, unit) {}

    std::unique_ptr<CCommand> Clone(const CString& name) const override;

protected:
    void Toggle(CUnit& unit) override;
};

// Sets a unit's level in the order of battle (an army 0 to 4, a fleet 5,
// an air unit 6) and gives it its owner's name for such a unit.
class CSetCommandLevel : public CUnitCommand
{
public:
    static constexpr int kType = 1746;

    CSetCommandLevel() : CUnitCommand(kType) {}
    CSetCommandLevel(CUnit& unit, int level) : CUnitCommand(kType, unit), m_level(level) {}

    bool IsValid() override;
    void Execute() override;
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

protected:
    // "level".
    void WriteOwnFields(CTokenWriter& writer) override;
    bool ReadOwnField(CTokenReader& reader, int key) override;

private:
    int m_level = 0;
};
