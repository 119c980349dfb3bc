#pragma once

#include <vector>

#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/standardlistboxitem.h"
#include "source/common/textline.h"

class CBuilding;
class CCountry;
class CGuiObject;
class CIcon;
class CProvince;
class CProvinceTemplate;
class TInGameViewOwner;

// A building type of the province view: its build button, enabled while
// the player may order a level here, and an icon per level.
class CBuildingMember : public CStandardlistboxItem
{
public:
    CBuildingMember(CGui* gui, TInGameViewOwner& owner, const CBuilding& building, CProvince& province);

    // The button's state and the level icons: built, above the current
    // level, and queued by the player; only whether any is built below
    // the building intelligence.
    void Refresh();
    // Orders one level for the player's country, when the player may.
    void OnBuild();

    const CBuilding& GetBuilding() const { return *m_building; }
    // The row shows the building of another province.
    void SetProvince(CProvince& province);
    // The tooltip of the build button or of a level icon of the row.
    bool GetTooltip(CTextLine& line, const CGuiObject* widget, int intel) const;
    bool IsLevelIcon(const CGuiObject* widget) const;
    const std::vector<CIcon*>& GetLevelIcons() const { return m_levelIcons; }

private:
    bool IsBuildable() const;
    void ShowLevels(int intel);

    const CBuilding* m_building;
    CProvince* m_province;
    TInGameViewOwner* m_owner;
    CButtonObserverGlue<CBuildingMember> m_buildGlue;
    std::vector<CIcon*> m_levelIcons;
};

// A border of the province view: the neighbour's name and the border's
// kind.
class CAdjMember : public CStandardlistboxItem
{
public:
    CAdjMember(CGui* gui, int adjacency, const CProvince& province);

    const CProvinceTemplate* GetTargetTemplate() const;
    int GetKind() const { return m_kind; }
    int GetNeighbourId() const { return m_neighbour; }
    int GetAdjacencyIndex() const { return m_adjacency; }
    // A border to a sea province, drawn as the sea.
    bool IsSeaBorder() const;
    bool GetTooltip(CTextLine& line) const;

private:
    const CProvince* m_province;
    int m_neighbour = 0;
    int m_adjacency;
    int m_kind = 0;
};

// The levels of the building type that the country has queued in the
// province; none without a country.
int GetQueuedLevels(const CCountry* country, const CBuilding& building, const CProvince& province);
