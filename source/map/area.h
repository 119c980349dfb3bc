#pragma once

#include <vector>

#include "morvanelib/core/list.h"
#include "source/country/countrytag.h"

class CAreaBorder;
class CConvoy;
class COwnerArea;
class CProvince;

// An area that touches another, with the number of adjacency entries from
// the one's provinces into the other's.
struct CAreaNeighbour
{
    COwnerArea* area = nullptr;
    int count = 0;

    friend bool operator==(const CAreaNeighbour& a, const CAreaNeighbour& b) { return a.area == b.area; }
};

// Areas whose controllers belong together: one country, its overlord and
// its subjects.
using CAreaGroup = CList<COwnerArea*>;

// A maximal connected set of provinces with one controller. Its provinces
// are kept in ascending id, so that the areas a loaded game rebuilds list
// them as the saved game did; the first one stands for the area.
class COwnerArea
{
public:
    COwnerArea();
    COwnerArea(const COwnerArea&) = delete;
    COwnerArea& operator=(const COwnerArea&) = delete;
    // Leaves every country's list and its group, and deletes its borders.
    virtual ~COwnerArea();

    // Without duplicates; the province's own area is set by the caller.
    virtual void AddProvince(CProvince* province);
    virtual bool RemoveProvince(CProvince* province);
    const CList<CProvince*>& GetProvinces() const { return m_provinces; }
    int GetSize() const { return m_provinces.GetSize(); }
    bool Contains(const CProvince* province) const;
    int GetFirstProvinceId() const;
    // The controller of the first province; "---" for an empty area.
    CCountryTag GetController() const;
    int GetSerial() const { return m_serial; }

    const CList<CAreaNeighbour>& GetNeighbours() const { return m_neighbours; }
    int GetNeighbourCount(const COwnerArea* area) const;
    // Changes the record of the area by delta; a record reaching 0 goes, and
    // a missing one is made only by a positive delta.
    void AdjustNeighbour(COwnerArea* area, int delta);
    void RemoveNeighbour(COwnerArea* area);
    void ComputeNeighbours();
    // Neighbours in the order of their first province.
    void SortNeighbours();

    // Its provinces with a real owner, a port and a naval base, largest
    // base first.
    const CList<CProvince*>& GetNavalBases() const { return m_navalBases; }
    bool HasNoNavalBase() const { return m_hasNoNavalBase; }
    void RefreshNavalBases();
    // The first province, in province order, that is a naval base; 0 when none.
    int GetFirstNavalBaseId() const;
    // The same among the provinces that are not blockaded.
    int GetUnblockadedNavalBaseId() const;
    // The naval base nearest by sea to the target province that the tag's
    // ships may reach from it; 0 when none.
    int FindNearestPortProvince(const CCountryTag& tag, int targetId) const;
    bool BordersAreaControlledBy(const CCountryTag& tag) const;
    bool HasEnemyNeighbour() const;

    CAreaGroup* GetGroup() const { return m_group; }
    void SetGroup(CAreaGroup* group) { m_group = group; }

    const CList<CAreaBorder*>& GetLandBorders() const { return m_landBorders; }
    const CList<CAreaBorder*>& GetCoastalBorders() const { return m_coastalBorders; }
    CAreaBorder* FindLandBorder(const CProvince* province) const;
    CAreaBorder* FindCoastalBorder(const CProvince* province) const;
    void RebuildBorders();
    // The fronts of the area for the country of the index; the caller owns
    // the borders.
    CList<CAreaBorder*> BuildFronts(int countryIndex) const;

    void AddOutgoingConvoy(CConvoy* convoy) { m_outgoingConvoys.AddTail(convoy); }
    void AddIncomingConvoy(CConvoy* convoy) { m_incomingConvoys.AddTail(convoy); }
    void RemoveOutgoingConvoy(CConvoy* convoy) { m_outgoingConvoys.RemoveEvery(convoy); }
    void RemoveIncomingConvoy(CConvoy* convoy) { m_incomingConvoys.RemoveEvery(convoy); }
    void ClearOutgoingConvoys() { m_outgoingConvoys.RemoveAll(); }
    void ClearIncomingConvoys() { m_incomingConvoys.RemoveAll(); }
    const CList<CConvoy*>& GetOutgoingConvoys() const { return m_outgoingConvoys; }
    const CList<CConvoy*>& GetIncomingConvoys() const { return m_incomingConvoys; }

    // Building and keeping up the areas (source/map/areaupdate.cpp).
    void FloodFill(CProvince* province);
    void Absorb(COwnerArea* other);
    // The new areas of the other parts are added to pieces.
    void Split(const CCountryTag& oldController, std::vector<COwnerArea*>& pieces);

private:
    void AddInIdOrder(CProvince* province);
    void SortProvinces();
    void DeleteBorders();
    void GrowBorder(CAreaBorder* border, CProvince* province);

    CList<CConvoy*> m_outgoingConvoys;
    CList<CConvoy*> m_incomingConvoys;
    CList<CProvince*> m_provinces;
    CList<CAreaNeighbour> m_neighbours;
    CList<CProvince*> m_navalBases;
    bool m_hasNoNavalBase = true;
    CAreaGroup* m_group = nullptr;
    CList<CAreaBorder*> m_landBorders;
    CList<CAreaBorder*> m_coastalBorders;
    int m_serial;
};

// Inserts the province after every element whose naval base has at least
// the same whole size.
void InsertByNavalBaseSize(CList<CProvince*>& list, CProvince* province);

// Every area of the world, built from the countries' controlled provinces.
void BuildAllOwnerAreas();
void DestroyAllOwnerAreas();
// The areas around one province whose controller changed.
void UpdateOwnerAreas(CProvince* province, const CCountryTag& newController, const CCountryTag& oldController);

// While one lives, provinces changing hands join their new areas at once,
// but the areas they leave are split, and the touched areas' naval bases,
// borders and orders refreshed, once when it ends: handing over a country
// then costs one pass over each area rather than one per province. At the
// end the changed provinces look for their capital connection again, since
// during the batch an area may still hold parts no longer connected. An
// inner batch leaves the work to the outer one.
class CAreaUpdateBatch
{
public:
    CAreaUpdateBatch();
    CAreaUpdateBatch(const CAreaUpdateBatch&) = delete;
    CAreaUpdateBatch& operator=(const CAreaUpdateBatch&) = delete;
    ~CAreaUpdateBatch();

    // The batch in force, if any.
    static CAreaUpdateBatch* GetActive();
    void AddChange(CProvince* province, const CCountryTag& oldController, const CCountryTag& newController);
    // An area that lost provinces, and may now fall apart.
    void AddLeft(COwnerArea* area);
    void AddJoined(COwnerArea* area);
    // An area deleted during the batch: nothing is left to do for it.
    void Forget(COwnerArea* area);

private:
    void Finish();

    bool m_outer;
    // In the order the hand-over met them, so every machine works alike.
    std::vector<COwnerArea*> m_left;
    std::vector<COwnerArea*> m_joined;
    std::vector<CProvince*> m_provinces;
    std::vector<CCountryTag> m_countries;
};
int SumProvinceCounts(const CList<COwnerArea*>& areas);

// Area groups (source/map/areagroups.cpp).
void RebuildAreaGroups();
void ClearAreaGroups();
void BuildAreaGroups();
void AddAreaToGroup(CAreaGroup* group, COwnerArea* area);
void DissolveAreaGroup(CAreaGroup* group);
void DeleteAreaGroups(CList<CAreaGroup*>& groups);
void RemoveAreaFromGroup(CAreaGroup* group, COwnerArea* area);
