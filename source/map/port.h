#pragma once

#include "morvanelib/core/list.h"

class CUnit;

// The harbour of a land province, opening onto one sea province: the
// fleets docked there, in order of arrival.
class CPort
{
public:
    explicit CPort(int seaZone) : m_seaZone(seaZone) {}

    int GetSeaZone() const { return m_seaZone; }
    void AddUnit(CUnit* unit) { m_units.AddTail(unit); }
    void RemoveUnit(CUnit* unit) { m_units.Remove(unit); }
    const CList<CUnit*>& GetUnits() const { return m_units; }

private:
    CList<CUnit*> m_units;
    int m_seaZone;
};
