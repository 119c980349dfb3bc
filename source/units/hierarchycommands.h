#pragma once

#include "morvanelib/tokens/cid.h"
#include "source/country/countrytag.h"
#include "source/units/unitcommand.h"

class CArmy;
class CCountry;
class CSubUnitDefinition;

// The commands that reshape the order of battle. Only the machine that
// leads the country of every unit and brigade named may send one; the ids
// of a new headquarters must be free and the sender's own.

// Puts a unit under a parent of a higher command level.
class CAttachUnitCommand : public CUnitCommand
{
public:
    static constexpr int kType = 1153;

    CAttachUnitCommand() : CUnitCommand(kType) {}
    CAttachUnitCommand(CUnit& unit, CUnit& parent);

    bool IsValid() override;
    bool IsAllowedFrom(const CCommandSender& sender) override;
    void Execute() override;
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

protected:
    // "parent".
    void WriteOwnFields(CTokenWriter& writer) override;
    bool ReadOwnField(CTokenReader& reader, int key) override;

private:
    CRef m_parent;
};

// Takes a unit out from under its parent.
class CDetachUnitCommand : public CUnitCommand
{
public:
    static constexpr int kType = 1154;

    CDetachUnitCommand() : CUnitCommand(kType) {}
    explicit CDetachUnitCommand(CUnit& unit) : CUnitCommand(kType, unit) {}

    void Execute() override;
    std::unique_ptr<CCommand> Clone(const CString& name) const override;
};

// Moves a brigade, ship or wing into another unit of its country in the
// same province. A transfer meant for the clients only would leave the host
// apart from them, so it is refused.
class CTransferSubUnitCommand : public CCommand
{
public:
    static constexpr int kType = 845;

    CTransferSubUnitCommand() : CCommand(kType) {}
    CTransferSubUnitCommand(const CID& unit, CSubUnit& subUnit, bool clientOnly);

    // "unit", "sub_unit", "client_only" when set, then the base keys.
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    bool IsValid() override;
    bool IsAllowedFrom(const CCommandSender& sender) override;
    int GetActingCountryIndex() override;
    void Execute() override;
    bool IsSessionCommand() const override { return false; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

private:
    CUnit* ResolveReceiver() const;
    void Transfer(CUnit& receiver, CSubUnit& subUnit);
    // The air units a carrier carries go under its new fleet.
    void MoveCarriedAir(CUnit& receiver, CSubUnit& subUnit);

    CID m_unit;
    CRef m_subUnit;
    bool m_clientOnly = false;
};

// A new headquarters: an army holding one "hq_brigade", under the two ids
// the sending machine reserved.
class CHeadquartersCommand : public CCommand
{
public:
    bool IsSessionCommand() const override { return false; }

protected:
    explicit CHeadquartersCommand(int type) : CCommand(type) {}
    CHeadquartersCommand(int type, const CID& id) : CCommand(type), m_id(id) {}

    // The ids are free and the headquarters brigade's type exists.
    bool AreIdsReady() const;
    bool AreIdsOfSender(const CCommandSender& sender) const;
    // The army of the level and its brigade at the strength divisor, named
    // and placed in the province for the owner.
    CArmy& CreateHeadquarters(CCountry& owner, int level, CProvince& home, int strengthDivisor);
    // Starts its battles and tells the AI and the screens.
    void AnnounceHeadquarters(CArmy& army, CProvince& province);

    CID m_id;
};

// A new headquarters one level above a unit without a parent, which goes
// under it; its brigade starts at a twentieth of its strength and costs the
// owner a twentieth of its men.
class CCreateHigherCommand : public CHeadquartersCommand
{
public:
    static constexpr int kType = 1155;

    CCreateHigherCommand() : CHeadquartersCommand(kType) {}
    // Reserves the headquarters' ids.
    explicit CCreateHigherCommand(CUnit& unit);

    // "unit", "parent", then the base keys.
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    // An army group down to a division without a parent, whose owner has
    // the men for the brigade.
    bool IsValid() override;
    bool IsAllowedFrom(const CCommandSender& sender) override;
    int GetActingCountryIndex() override;
    void Execute() override;
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

private:
    CProvince& ChooseHome(CUnit& unit) const;

    CRef m_unit;
};

// A new headquarters of a level, theatre to division, in a land province;
// its brigade starts at a fifth of its strength and costs no men.
class CCreateNewHQCommand : public CHeadquartersCommand
{
public:
    static constexpr int kType = 1753;

    CCreateNewHQCommand() : CHeadquartersCommand(kType) {}
    // Reserves the headquarters' ids.
    CCreateNewHQCommand(const CCountryTag& owner, int location, int level);

    // "owner", "level", "location", "unit", then the base keys.
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    bool IsValid() override;
    bool IsAllowedFrom(const CCommandSender& sender) override;
    int GetActingCountryIndex() override { return m_owner.GetIndex(); }
    void Execute() override;
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

private:
    CCountryTag m_owner;
    int m_level = 0;
    int m_location = 0;
};
