#pragma once

#include "morvanelib/core/list.h"
#include "morvanelib/tokens/persistent.h"
#include "source/country/countrytag.h"

class COwnerArea;
class CProvince;
class CTokenReader;

// The map's province of a saved id; null, logged with the file and line,
// for an id the map does not have.
CProvince* ReadSavedProvince(const CTokenReader& reader, int id);

// A chain of provinces along the edge of an owner area: the frontier
// provinces of a land border, the ports along one sea of a coastal border,
// or a front facing an enemy.
class CAreaBorder : public CList<CProvince*>, public CPersistent
{
public:
    // One of the province's passable entries leads into the chain.
    bool Touches(const CProvince& province) const;

    // A province id that the map does not have is logged and left out.
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    bool isSea = false;
    CCountryTag localEnemy;
    COwnerArea* facingArea = nullptr;
    bool isFront = false;
};
