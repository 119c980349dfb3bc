#pragma once

#include <memory>
#include <vector>

#include "morvanelib/core/list.h"
#include "morvanelib/net/command.h"
#include "morvanelib/tokens/cid.h"
#include "source/country/countrytag.h"
#include "source/game/reservedids.h"

class CBrigadeConstructionDefinition;
class CBuilding;
class CConstruction;
class CCountry;
class CMilitaryConstruction;
class CProvince;
class CSubUnitDefinition;

// The commands that fill, empty and reorder a country's production queue.
// Each acts for one country, so only the machine that leads it may send one.
// The ids of what an item will make are reserved on the sending machine, so
// that every machine builds under the same ids; a command whose ids already
// name something, or whose type, count or province does not fit, is refused.

// Queues levels of a building in a province of the country, or with
// province 0 where the building type has no fixed place. A second order for
// the same building and province adds to the item already queued.
class CConstructBuildingCommand : public CCommand
{
public:
    static constexpr int kType = 394;

    CConstructBuildingCommand() : CCommand(kType) {}
    CConstructBuildingCommand(const CCountryTag& country, const CBuilding& building, int province, int amount);

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    bool IsValid() override;
    bool IsAllowedFrom(const CCommandSender& sender) override;
    int GetActingCountryIndex() override { return m_country.GetIndex(); }
    void Execute() override;
    bool IsSessionCommand() const override { return false; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

private:
    const CBuilding* ResolveBuilding() const;
    // The last queued item of the building in the province; the levels
    // standing and queued there are added to level.
    CConstruction* FindQueuedItem(const CCountry& country, const CBuilding& building, int& level) const;

    CCountryTag m_country;
    int m_building = 0;
    int m_province = -1;
    CID m_id;
    int m_amount = 0;
};

// What the two unit commands share: the country, where the order was given,
// the reserved ids, the run's length, the unit the result joins, and the
// brigades, whose blocks are keyed by their sub-unit type.
class CUnitOrderCommand : public CCommand
{
public:
    // Longer than any run a screen or script orders; keeps sizes, reserved
    // id blocks and manpower charges far from overflow.
    static constexpr int kMaxRun = 1000;

    ~CUnitOrderCommand() override;

    void ReadField(CTokenReader& reader, int key) override;
    bool IsValid() override;
    bool IsAllowedFrom(const CCommandSender& sender) override;
    int GetActingCountryIndex() override { return m_country.GetIndex(); }
    bool IsSessionCommand() const override { return false; }

    const CList<CBrigadeConstructionDefinition*>& GetBrigades() const { return m_brigades; }

protected:
    explicit CUnitOrderCommand(int type) : CCommand(type) {}
    CUnitOrderCommand(int type, const CCountryTag& country, int province, int amount, const CID& target);
    CUnitOrderCommand(const CUnitOrderCommand& other);

    // The keys before the brigades, in their written order.
    void WriteOrderFields(CTokenWriter& writer);
    void WriteBrigades(CTokenWriter& writer);
    // A brigade of the type with its own reserved ids.
    CBrigadeConstructionDefinition& AddBrigade(const CSubUnitDefinition& type);
    // Whether a further brigade block replaces the ones read.
    virtual bool KeepsOneBrigade() const = 0;
    // The country whose technology levels the brigades may use.
    virtual const CCountry* GetDesigner() const;
    // The item the command queues, without cost and duration.
    std::unique_ptr<CMilitaryConstruction> MakeItem() const;
    const CProvince* GetProvince() const;

    CCountryTag m_country;
    int m_province = -1;
    CID m_item;
    CID m_unit;
    int m_amount = 0;
    CID m_target;
    CList<CBrigadeConstructionDefinition*> m_brigades;

private:
    bool AreBrigadesValid() const;
    // The item's id, the units' block and each brigade's block.
    std::vector<CReservedIds> GetReservedIds() const;
};

// A division, fleet or air group of several brigades, built the given
// number of times one after the other.
class CConstructUnitCommand : public CUnitOrderCommand
{
public:
    static constexpr int kType = 670;

    CConstructUnitCommand() : CUnitOrderCommand(kType) {}
    // Each brigade takes the levels that the builder (the country itself
    // for the null tag) has reached.
    CConstructUnitCommand(const CCountryTag& country, const CList<const CSubUnitDefinition*>& types, int province,
                          int amount, bool reserve, const CCountryTag& builder, const CID& target);
    // A run of a licensed type, built to the licensor's levels and run in
    // place on every machine alike: its ids come from the game's unit
    // counter, which each machine advances the same way, not from one
    // machine's reserve.
    static std::unique_ptr<CConstructUnitCommand> CreateLicensed(const CCountryTag& country,
                                                                 const CSubUnitDefinition& type, int province,
                                                                 int amount, const CCountryTag& licensor);

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    void Execute() override;
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

private:
    bool KeepsOneBrigade() const override { return false; }
    const CCountry* GetDesigner() const override;
    // The brigade takes the levels the designer has reached.
    void SetBrigadeLevels(CBrigadeConstructionDefinition& brigade) const;

    CCountryTag m_builder;
    bool m_reserve = false;
    // Only a licence made in place may build another country's design.
    bool m_licensed = false;
};

// One brigade, ship or air wing at levels chosen by the player, built the
// given number of times one after the other.
class CConstructSingleUnitCommand : public CUnitOrderCommand
{
public:
    static constexpr int kType = 1338;

    CConstructSingleUnitCommand() : CUnitOrderCommand(kType) {}
    CConstructSingleUnitCommand(const CCountryTag& country, const CSubUnitDefinition& type, int province, int amount,
                                const CList<int>& levels, const CID& target);

    void WriteFields(CTokenWriter& writer) override;
    void Execute() override;
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

private:
    bool KeepsOneBrigade() const override { return true; }
};

// Queues a batch of transports or, with escort set, of escorts.
class CConstructConvoyCommand : public CCommand
{
public:
    static constexpr int kType = 1192;

    CConstructConvoyCommand() : CCommand(kType) {}
    CConstructConvoyCommand(const CCountryTag& country, bool escort, int amount);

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
    CID m_id;
    bool m_escort = false;
    int m_amount = 0;
};

// What the cancel and priority commands share: an item of the country's
// queue, named by its id.
class CQueuedItemCommand : public CCommand
{
public:
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    bool IsValid() override;
    bool IsAllowedFrom(const CCommandSender& sender) override;
    int GetActingCountryIndex() override { return m_country.GetIndex(); }
    bool IsSessionCommand() const override { return false; }

protected:
    explicit CQueuedItemCommand(int type) : CCommand(type) {}
    CQueuedItemCommand(int type, const CCountryTag& country, const CID& item);

    // The item while it is still on the country's queue.
    CConstruction* FindItem(const CCountry& country) const;

    CCountryTag m_country;
    CID m_item;
};

// Takes an item off the queue; a unit item's manpower for the pieces still
// to come goes back to the pool.
class CCancelUnitConstructionCommand : public CQueuedItemCommand
{
public:
    static constexpr int kType = 1499;

    CCancelUnitConstructionCommand() : CQueuedItemCommand(kType) {}
    CCancelUnitConstructionCommand(const CCountryTag& country, const CID& item)
        : CQueuedItemCommand(kType, country, item)
    {
    }

    void Execute() override;
    std::unique_ptr<CCommand> Clone(const CString& name) const override;
};

// Moves an item of the queue: below -1 to the front, -1 one place up, 1 one
// place down, above 1 to the end.
class CChangePriorityCommand : public CQueuedItemCommand
{
public:
    static constexpr int kType = 138;

    CChangePriorityCommand() : CQueuedItemCommand(kType) {}
    CChangePriorityCommand(const CCountryTag& country, const CID& item, int direction)
        : CQueuedItemCommand(kType, country, item), m_direction(direction)
    {
    }

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    void Execute() override;
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

private:
    int m_direction = 0;
};
