#pragma once

#include "morvanelib/core/list.h"
#include "source/country/countrytag.h"

class CProvince;

// A connected set of provinces with one controller. So far only what the
// provinces ask of it, filled by hand; building and updating the areas of
// the world come with the owner areas.
class COwnerArea
{
public:
    COwnerArea() = default;
    COwnerArea(const COwnerArea&) = delete;
    COwnerArea& operator=(const COwnerArea&) = delete;

    // Without duplicates; the province's own area is set by the caller.
    void AddProvince(CProvince* province);
    bool RemoveProvince(CProvince* province) { return m_provinces.Remove(province); }
    const CList<CProvince*>& GetProvinces() const { return m_provinces; }
    bool Contains(const CProvince* province) const;
    void AddNeighbour(COwnerArea* area);
    const CList<COwnerArea*>& GetNeighbours() const { return m_neighbours; }

    // The controller of the first province; "---" for an empty area.
    CCountryTag GetController() const;
    // The first province, in province order, that is a naval base; 0 when none.
    int GetFirstNavalBaseId() const;
    // The same among the provinces that are not blockaded.
    int GetUnblockadedNavalBaseId() const;

private:
    CList<CProvince*> m_provinces;
    CList<COwnerArea*> m_neighbours;
};
