#pragma once

#include "morvanelib/persistent.h"

// The game state of one province. So far only its id and its victory points,
// which show that a province block survives saving and loading.
class CProvince : public CPersistent
{
public:
    explicit CProvince(int id) : m_id(id) {}
    CProvince(const CProvince&) = delete;
    CProvince& operator=(const CProvince&) = delete;

    int GetId() const { return m_id; }

    // Saved under the province id; keys of the state that is not built yet
    // are passed over.
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    void Reset() { m_points = 0; }

    int GetVictoryPoints() const { return m_points; }
    void SetVictoryPoints(int points) { m_points = points; }

private:
    int m_id;
    int m_points = 0;
};
