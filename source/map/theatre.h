#pragma once

#include <cstdint>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/list.h"
#include "morvanelib/tokens/cid.h"
#include "morvanelib/tokens/referenceobject.h"
#include "source/country/countrytag.h"
#include "source/map/frontmeasures.h"

class CAreaBorder;
class COwnerArea;
class CProvince;

// A country's military planning area: provinces given to it, the fronts it
// faces, the owner areas and ports it holds and its headquarters unit. Its
// provinces record its id.
class CTheatre : public CReferenceObject
{
public:
    CTheatre() = default;
    explicit CTheatre(const CCountryTag& country) : m_country(country) {}
    CTheatre(const CTheatre&) = delete;
    ~CTheatre() override;

    // A saved province id outside the map, or a front that holds one, is
    // logged and left out.
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    void AddProvince(CProvince* province);
    void AddProvinces(const CList<CProvince*>& provinces);
    void RemoveProvince(CProvince* province);
    void RemoveProvinceEverywhere(CProvince* province);
    // With reorder, the border's provinces are laid out again as lines that
    // run from one end of each connected stretch to the other.
    void AddFront(CAreaBorder* border, bool reorder);
    void RemoveFront(CAreaBorder* border);
    void AssignToControlledProvinces(const CCountryTag& country);
    // Takes over the other's fronts, which it leaves without any.
    void Assign(CTheatre& other);
    // Hands its fronts and provinces to the other, keeping none.
    void MoveInto(CTheatre& other);
    void Reset();
    void RebuildAreas();
    // Null when no province qualifies.
    CProvince* PickHeadquartersProvince() const;
    CReferenceObject* GetHeadquarters() const;

    bool IsAdjacentToTheatre(const CProvince& province) const;
    // In whole map units; 1,000,000 when either side has no province.
    int GetMinDistanceTo(const CTheatre& other) const;
    int GetMinDistanceToProvince(const CProvince& province) const;
    int GetMinNavalDistanceTo(const CTheatre& other) const;
    bool FrontsMeet(const CTheatre& other, bool onlyTargets) const;
    // They share an owner area, or the other's headquarters can reach
    // where this one's stands.
    bool IsConnectedTo(const CTheatre& other) const;
    bool HasSelfBorderingArea() const;
    COwnerArea* GetLargestArea() const;
    // One front per enemy that the owner may target, in front order.
    CList<CAreaBorder*> GetTargetFronts() const;
    bool IsMainTheatreFacing(const COwnerArea& area) const;

    const CList<CProvince*>& GetProvinces() const { return m_provinces; }
    const CList<CProvince*>& GetAllProvinces() const { return m_allProvinces; }
    const CList<CAreaBorder*>& GetFronts() const { return m_fronts; }
    const CList<COwnerArea*>& GetAreas() const { return m_areas; }
    const CList<CProvince*>& GetPorts() const { return m_ports; }
    const CCountryTag& GetCountry() const { return m_country; }
    bool IsHot() const { return m_isHot; }
    void SetHot(bool hot) { m_isHot = hot; }
    const CID& GetHeadquartersId() const { return m_headquarters; }
    void SetHeadquartersId(const CID& id) { m_headquarters = id; }
    CFixedPoint GetPriority() const { return m_priority; }
    void SetPriority(CFixedPoint priority) { m_priority = priority; }

private:
    bool MayTarget(const CCountryTag& enemy) const;
    void DeleteFronts();
    // Every change of the whole list goes through these three: the areas
    // and ports are made from it.
    void JoinAll(CProvince* province);
    void LeaveAll(CProvince* province);
    void SetAll(const CList<CProvince*>& provinces);

    CList<CProvince*> m_provinces;
    CList<CAreaBorder*> m_fronts;
    CList<CProvince*> m_allProvinces;
    bool m_isHot = false;
    CID m_headquarters;
    CCountryTag m_country;
    CList<COwnerArea*> m_areas;
    CList<CProvince*> m_ports;
    // The two lists stand as made from the provinces while the stamp they
    // were made at (GetAreaAndPortStamp) holds and the whole list stays.
    bool m_areasKnown = false;
    std::uint64_t m_areasStamp = 0;
    CFixedPoint m_priority;
    // Derived from the map and the fronts alone, so never saved.
    mutable CFrontMeasures m_frontMeasures;
};
