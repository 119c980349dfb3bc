#pragma once

#include "morvanelib/core/array.h"
#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/list.h"
#include "source/ai/unitplan.h"
#include "source/units/unitcommand.h"

// The commands through which the AI and the player change a unit's plan, so
// that every machine holds the same plans. Every province they name must be
// one of the map.

// Replaces the whole plan. Built by no screen or AI here: it runs when one
// is received or read, and then only with a plan read without a fault.
class CUnitPlanCommand : public CUnitCommand
{
public:
    static constexpr int kType = 1716;

    CUnitPlanCommand() : CUnitCommand(kType) {}

    bool IsValid() override;
    void Execute() override;
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

protected:
    // "plan", the plan's own block.
    void WriteOwnFields(CTokenWriter& writer) override;
    bool ReadOwnField(CTokenReader& reader, int key) override;

private:
    CUnitPlan m_plan;
};

// Switches the plan on, or off, which clears it. Sent by the player, it
// also hands the unit to the country's AI or takes it back: the machine
// where that AI runs makes the unit's agent, which plans once, or removes
// it. Agents stay on that machine; what they decide travels as commands.
class CActivateUnitPlanCommand : public CUnitCommand
{
public:
    static constexpr int kType = 1717;

    CActivateUnitPlanCommand() : CUnitCommand(kType) {}
    CActivateUnitPlanCommand(CUnit& unit, bool active, bool byPlayer = false)
        : CUnitCommand(kType, unit), m_active(active), m_byPlayer(byPlayer)
    {
    }

    void Execute() override;
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

protected:
    // "active", always; "player" when the player sent it.
    void WriteOwnFields(CTokenWriter& writer) override;
    bool ReadOwnField(CTokenReader& reader, int key) override;

private:
    void HandToAI(CUnit& unit) const;

    bool m_active = false;
    bool m_byPlayer = false;
};

// Switches the plan on or off, then sets its stance unless it is 4 and
// each power that is not negative.
class CSetPlanAttributesCommand : public CUnitCommand
{
public:
    static constexpr int kType = 1718;
    static constexpr int kKeepStance = 4;

    CSetPlanAttributesCommand() : CUnitCommand(kType) {}
    CSetPlanAttributesCommand(CUnit& unit, bool active, int stance, CFixedPoint ourPower, CFixedPoint theirPower);

    void Execute() override;
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

protected:
    // "active" always, "stance", "our_power", "their_power".
    void WriteOwnFields(CTokenWriter& writer) override;
    bool ReadOwnField(CTokenReader& reader, int key) override;

private:
    bool m_active = false;
    int m_stance = kKeepStance;
    CFixedPoint m_ourPower = CFixedPoint(-1);
    CFixedPoint m_theirPower = CFixedPoint(-1);
};

// Replaces the two axes of the plan.
class CSetPlanAxisCommand : public CUnitCommand
{
public:
    static constexpr int kType = 1719;

    CSetPlanAxisCommand() : CUnitCommand(kType) {}
    CSetPlanAxisCommand(CUnit& unit, const CList<int>& path, const CList<int>& path2);

    bool IsValid() override;
    void Execute() override;
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

protected:
    // "path" and "path2" when not empty.
    void WriteOwnFields(CTokenWriter& writer) override;
    bool ReadOwnField(CTokenReader& reader, int key) override;

private:
    CList<int> m_path;
    CList<int> m_path2;
};

// Replaces the forces the plan wants at least and at best, one count per
// sub-unit type.
class CSetPlanForcesCommand : public CUnitCommand
{
public:
    static constexpr int kType = 1720;

    CSetPlanForcesCommand() : CUnitCommand(kType) {}
    CSetPlanForcesCommand(CUnit& unit, const CArray<int>& minimum, const CArray<int>& optimum);

    bool IsValid() override;
    void Execute() override;
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

protected:
    // "min" and "opt_force" when not empty.
    void WriteOwnFields(CTokenWriter& writer) override;
    bool ReadOwnField(CTokenReader& reader, int key) override;

private:
    CArray<int> m_min;
    CArray<int> m_optForce;
};

// Replaces the plan's operations area.
class CSetPlanOpsAreaCommand : public CUnitCommand
{
public:
    static constexpr int kType = 1721;

    CSetPlanOpsAreaCommand() : CUnitCommand(kType) {}
    CSetPlanOpsAreaCommand(CUnit& unit, const CList<int>& area);

    bool IsValid() override;
    void Execute() override;
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

protected:
    // "area" when not empty.
    void WriteOwnFields(CTokenWriter& writer) override;
    bool ReadOwnField(CTokenReader& reader, int key) override;

private:
    CList<int> m_area;
};

// Replaces the plan's objectives by copies of these.
class CSetPlanObjectivesCommand : public CUnitCommand
{
public:
    static constexpr int kType = 1722;

    CSetPlanObjectivesCommand() : CUnitCommand(kType) {}
    CSetPlanObjectivesCommand(CUnit& unit, const CList<CObjective>& objectives);

    bool IsValid() override;
    void Execute() override;
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

protected:
    // One "objective" block each.
    void WriteOwnFields(CTokenWriter& writer) override;
    bool ReadOwnField(CTokenReader& reader, int key) override;

private:
    CList<CObjective> m_objectives;
};

// Takes the province out of the plan's objectives, or adds it to be held.
class CTogglePlanObjectiveCommand : public CUnitCommand
{
public:
    static constexpr int kType = 1748;

    CTogglePlanObjectiveCommand() : CUnitCommand(kType) {}
    CTogglePlanObjectiveCommand(CUnit& unit, int province) : CUnitCommand(kType, unit), m_province(province) {}

    bool IsValid() override;
    void Execute() override;
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

protected:
    // "province".
    void WriteOwnFields(CTokenWriter& writer) override;
    bool ReadOwnField(CTokenReader& reader, int key) override;

private:
    int m_province = 0;
};

// Where the plan's forces embark and land; 0 for none.
class CSetPlanTransportStateCommand : public CUnitCommand
{
public:
    static constexpr int kType = 1762;

    CSetPlanTransportStateCommand() : CUnitCommand(kType) {}
    CSetPlanTransportStateCommand(CUnit& unit, int embark, int debark)
        : CUnitCommand(kType, unit), m_embark(embark), m_debark(debark)
    {
    }

    bool IsValid() override;
    void Execute() override;
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

protected:
    // "embark", "debark".
    void WriteOwnFields(CTokenWriter& writer) override;
    bool ReadOwnField(CTokenReader& reader, int key) override;

private:
    int m_embark = 0;
    int m_debark = 0;
};

// An army's landing target and staging province; 0 for none. Other units
// are left alone.
class CSetAIParamCommand : public CUnitCommand
{
public:
    static constexpr int kType = 1764;

    CSetAIParamCommand() : CUnitCommand(kType) {}
    CSetAIParamCommand(CUnit& unit, int target, int stagingProvince)
        : CUnitCommand(kType, unit), m_target(target), m_stagingProvince(stagingProvince)
    {
    }

    bool IsValid() override;
    void Execute() override;
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

protected:
    // "target", "staging_province".
    void WriteOwnFields(CTokenWriter& writer) override;
    bool ReadOwnField(CTokenReader& reader, int key) override;

private:
    int m_target = 0;
    int m_stagingProvince = 0;
};
