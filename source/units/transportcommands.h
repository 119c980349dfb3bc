#pragma once

#include "source/country/countrytag.h"
#include "source/units/unitcommand.h"

class CArmy;
class CCarrierUnit;

// Puts an army aboard a carrier of its own country: a fleet's transports or
// an air unit's planes. Both must be led from the sending machine.
class CLoadCommand : public CUnitCommand
{
public:
    bool IsValid() override;
    bool IsAllowedFrom(const CCommandSender& sender) override;
    void Execute() override;

protected:
    CLoadCommand(int type, int carrierKey) : CUnitCommand(type), m_carrierKey(carrierKey) {}
    CLoadCommand(int type, int carrierKey, CUnit& army, CCarrierUnit& carrier);

    // The carrier's key.
    void WriteOwnFields(CTokenWriter& writer) override;
    bool ReadOwnField(CTokenReader& reader, int key) override;
    // The carrier of the class's kind; null when it is gone or of another.
    virtual CCarrierUnit* ResolveCarrier() = 0;
    // Whether the army may board now.
    virtual bool MayBoard(const CArmy&) const { return true; }

    CRef m_carrier;

private:
    int m_carrierKey;
};

// Embarks an army on a fleet's transports.
class CLoadArmyCommand : public CLoadCommand
{
public:
    static constexpr int kType = 1249;

    CLoadArmyCommand();
    CLoadArmyCommand(CUnit& army, CCarrierUnit& fleet);

    std::unique_ptr<CCommand> Clone(const CString& name) const override;

protected:
    CCarrierUnit* ResolveCarrier() override;
    // An army already on a fleet stays where it is.
    bool MayBoard(const CArmy& army) const override;
};

// Puts an army on an air unit's transport planes for a paradrop.
class CLoadOnPlaneCommand : public CLoadCommand
{
public:
    static constexpr int kType = 1335;

    CLoadOnPlaneCommand();
    CLoadOnPlaneCommand(CUnit& army, CCarrierUnit& air);

    std::unique_ptr<CCommand> Clone(const CString& name) const override;

protected:
    CCarrierUnit* ResolveCarrier() override;
};

// Disembarks an army from its fleet in a land province.
class CUnloadArmyCommand : public CUnitCommand
{
public:
    static constexpr int kType = 1250;

    CUnloadArmyCommand() : CUnitCommand(kType) {}
    explicit CUnloadArmyCommand(CUnit& army) : CUnitCommand(kType, army) {}

    bool IsValid() override;
    void Execute() override;
    std::unique_ptr<CCommand> Clone(const CString& name) const override;
};

// Takes an army off its air unit's planes, in a land province, while the
// air unit stands at its base.
class CUnloadFromPlaneCommand : public CUnitCommand
{
public:
    static constexpr int kType = 1336;

    CUnloadFromPlaneCommand() : CUnitCommand(kType) {}
    explicit CUnloadFromPlaneCommand(CUnit& army) : CUnitCommand(kType, army) {}

    bool IsValid() override;
    void Execute() override;
    std::unique_ptr<CCommand> Clone(const CString& name) const override;
};

// Lends a unit and everything under it to another country, or sends it back
// to the country that lent it.
class CSendExpeditionCommand : public CUnitCommand
{
public:
    static constexpr int kType = 1765;

    CSendExpeditionCommand() : CUnitCommand(kType) {}
    CSendExpeditionCommand(CUnit& unit, const CCountryTag& target) : CUnitCommand(kType, unit), m_target(target) {}

    // The unit exists and the target is another real country.
    bool IsValid() override;
    void Execute() override;
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

protected:
    // "target", as its letters.
    void WriteOwnFields(CTokenWriter& writer) override;
    bool ReadOwnField(CTokenReader& reader, int key) override;

private:
    // The children go along, each attached again under its parent.
    void TransferChildren(CUnit& unit);
    void ChangeCountry(CUnit& unit);

    CCountryTag m_target;
};
