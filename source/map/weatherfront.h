#pragma once

#include <vector>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"

class CGameState;
class CProvince;

// A low-pressure system: a patch of provinces that moves across the map in
// steps, heading by direction (a fraction of a full turn, 0 west, 0.25
// north) and turning by its rotation, which fades with each step. It marks
// the provinces it covers, and carries humidity, pressure, wind and
// temperature from each of them to the next.
class CWeatherFront : public CPersistent
{
public:
    // An empty front that a save fills; its provinces are the state's.
    explicit CWeatherFront(const CGameState& state);
    // A new front over its home, whose pressure drops by the defines' base
    // plus a drawn part.
    CWeatherFront(const CGameState& state, CProvince& home, CFixedPoint direction, CFixedPoint rotation);
    CWeatherFront(const CWeatherFront&) = delete;
    CWeatherFront& operator=(const CWeatherFront&) = delete;
    // Releases the provinces it still marks.
    ~CWeatherFront() override;

    // The hour's move: marks its provinces, and every few hours moves on to
    // the neighbours in a cone around its heading whose pressure is not much
    // higher. False when it found none and has died.
    bool Move();
    // The front's description, naming its heading.
    CString GetTooltip() const;

    CFixedPoint GetDirection() const { return m_direction; }
    CFixedPoint GetRotation() const { return m_rotation; }
    const CProvince* GetHome() const { return m_home; }
    const std::vector<CProvince*>& GetProvinces() const { return m_provinces; }

    // Read provinces are marked as the front's; a province id the map does
    // not have refuses the save (CFileException).
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

private:
    CFixedPoint GetStepWidth() const;
    // Takes the free neighbours of the province that the front may reach
    // and hands the province's weather on to them.
    void SpreadFrom(CProvince& province, CFixedPoint width);
    bool CanTake(const CProvince& from, const CProvince& to, CFixedPoint width) const;
    CProvince& ProvinceOfSave(int id) const;

    const CGameState& m_state;
    CFixedPoint m_direction;
    std::vector<CProvince*> m_provinces;
    CProvince* m_home = nullptr;
    CFixedPoint m_rotation;
    int m_hoursToMove = 0;
};
