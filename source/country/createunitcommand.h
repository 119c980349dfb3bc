#pragma once

#include <vector>

#include "morvanelib/core/list.h"
#include "morvanelib/net/command.h"
#include "morvanelib/tokens/cid.h"
#include "source/country/countrytag.h"
#include "source/game/ref.h"

class CProvince;
class CSubUnit;
class CUnit;

// Makes an empty army, fleet or air unit of a country in a province, under
// the id the sending machine reserved; a fleet or air unit may take a base
// of its kind. Only the machine that leads the country may send it, with an
// id of its own. A split instead names no id but the brigades, ships or
// wings of the country's units in the province that move into the new unit:
// its id comes from the game's unit counter as every machine executes it, so
// the counters stay alike.
class CCreateUnitCommand : public CCommand
{
public:
    static constexpr int kType = 853;
    enum EKind
    {
        kArmy = 0,
        kFleet = 1,
        kAir = 2,
    };

    CCreateUnitCommand() : CCommand(kType) {}
    CCreateUnitCommand(const CCountryTag& country, const CID& id, int province, int kind, bool clientOnly, int base)
        : CCommand(kType), m_country(country), m_province(province), m_base(base), m_id(id), m_kind(kind),
          m_clientOnly(clientOnly)
    {
    }
    CCreateUnitCommand(const CCountryTag& country, int province, int kind, int base,
                       const std::vector<CSubUnit*>& subUnits);

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    // A real country, a province of the map, a base province with a base of
    // the kind or none (-1), a free id or else the sub-units of a split,
    // each once; a unit for clients only would put the machines out of step
    // and is refused.
    bool IsValid() override;
    bool IsAllowedFrom(const CCommandSender& sender) override;
    int GetActingCountryIndex() override { return m_country.GetIndex(); }
    void Execute() override;
    bool IsSessionCommand() const override { return false; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

private:
    bool IsBaseValid() const;
    bool IsSplit() const { return !m_subUnits.IsEmpty(); }
    // Every named sub-unit in a unit of the country in the province, none
    // named twice.
    bool AreSubUnitsValid();
    void MoveSubUnits(CUnit& unit);
    CUnit* MakeUnit() const;
    void SetBase(CUnit& unit) const;

    CCountryTag m_country;
    int m_province = -1;
    int m_base = -1;
    CID m_id;
    int m_kind = kArmy;
    bool m_clientOnly = false;
    CList<CRef> m_subUnits;
};
