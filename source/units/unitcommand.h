#pragma once

#include <utility>
#include <vector>

#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"
#include "morvanelib/net/command.h"
#include "source/game/ref.h"

class CCountryTag;
class CLeader;
class CProvince;
class CSubUnit;
class CUnit;

// A command about one unit, named first under "unit": the unit's own keys
// come first and the base keys last. Only the machine that leads the unit's
// country may send it, and it acts for that country.
class CUnitCommand : public CCommand
{
public:
    explicit CUnitCommand(int type) : CCommand(type) {}
    CUnitCommand(int type, CUnit& unit);

    // "unit", the class's own keys, then the base keys.
    void WriteFields(CTokenWriter& writer) final;
    void ReadField(CTokenReader& reader, int key) final;
    // The unit exists; classes add their own conditions.
    bool IsValid() override;
    bool IsAllowedFrom(const CCommandSender& sender) override;
    int GetActingCountryIndex() override;
    bool IsSessionCommand() const final { return false; }

protected:
    virtual void WriteOwnFields(CTokenWriter&) {}
    // False for a key that is not the class's own.
    virtual bool ReadOwnField(CTokenReader&, int) { return false; }
    // The unit, resolved afresh; null when it is gone.
    CUnit* ResolveUnit() { return m_unit.ResolveUnit(); }

    CRef m_unit;
};

// The rules that the unit, plan and leader commands share.

// The machine leads the country of the unit the reference names; false when
// it names no unit.
bool ControlsUnitOf(const CCommandSender& sender, CRef& reference);
// The brigade the reference names; null for any other object.
CSubUnit* ResolveSubUnit(CRef& reference);
// The machine leads the country of the brigade's unit; false when the
// reference names no brigade of a unit.
bool ControlsSubUnitOf(const CCommandSender& sender, CRef& reference);
// The same for the unit's index in the country table.
int GetOwnerIndexOf(CRef& reference);
// A province of the map; 0 and any id outside the map name none.
CProvince* FindMapProvince(int id);
// Every id a province of the map, or 0 where zero is allowed, and no more
// ids than the map has provinces.
bool AreMapProvinces(const CList<int>& provinces, bool zeroAllowed = false);
// A name a unit or brigade may take: at most 64 bytes and one line.
bool IsAcceptableName(const CString& name);
// A real country of the running game, not the rebels'.
bool IsRealCountry(const CCountryTag& tag);
// Shows the message on the machine whose player leads the unit's owner, in
// the unit's province, with the owner's text variables and these.
void ShowOwnMessage(const char* type, const CUnit& unit, const std::vector<std::pair<CString, CString>>& variables);
