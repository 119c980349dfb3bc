#pragma once

#include <vector>

#include "morvanelib/core/string.h"
#include "morvanelib/gui/standardlistboxitem.h"
#include "morvanelib/tokens/cid.h"
#include "source/common/textline.h"

class CGuiObject;
class CProvince;
class CProvinceBuilding;
class CSubUnit;
class CUnit;

// The goods index of a bombing target row that names no goods.
constexpr int kNoGoods = 7;

// One target of a bombing: a building, a goods pool or a goods output.
struct SBombingTarget
{
    CProvinceBuilding* building = nullptr;
    int productionGoods = kNoGoods;
    int poolGoods = kNoGoods;
};
// What the bomber's mission strikes in the province: the standing buildings
// in database order, then for each goods its pool and its output, when the
// province produces it.
std::vector<SBombingTarget> CollectBombingTargets(const CUnit& bomber, CProvince& province);

// The whole percent of a / b for a bar: the fixed-point fraction (-1 when b
// is 0) times 100, the fraction dropped.
int WholePercentOf(CFixedPoint a, CFixedPoint b);
// The frame of the combat-width strip of a unit of that width: 1 below
// 2.000, one more for each further 2.000, at most 5.
int CombatWidthFrame(CFixedPoint width);
// Where a ship's icon stands in its row: its own end facing the enemy at
// distance 0, the far end at 40 km or more.
int ShipIconX(int rowX, int rowWidth, int iconWidth, CFixedPoint distance, bool isAttacker);

// A row of a land battle's side list: one unit, held by its id.
class CUnitOption : public CStandardlistboxItem
{
public:
    CUnitOption(CUnit& unit, bool isAttacker, CGui* gui);

    // Strength, organisation and location; nothing once the unit is gone.
    void Refresh();
    // The unit as last looked up; null once it is gone.
    CUnit* LookUp();
    bool IsAttacker() const { return m_isAttacker; }

    CTextLine GetCommittedTooltip(const CGuiObject* widget);
    CTextLine GetReserveTooltip();

private:
    CUnit* m_unit;
    CID m_id;
    CString m_name;
    bool m_isAttacker;
};

// A row of a naval battle's side list: one ship, held by its id, whose icon
// moves along the row with the ship's distance.
class CShipOption : public CStandardlistboxItem
{
public:
    CShipOption(CSubUnit& ship, bool isAttacker, CGui* gui);

    void Refresh();
    CSubUnit* LookUp();

    CTextLine GetStatisticsTooltip(const CGuiObject* widget);

private:
    void PlaceIcon(const CSubUnit& ship);

    CSubUnit* m_ship;
    CID m_id;
    CString m_name;
    bool m_isAttacker;
};

// A row of an air battle's or a bombing's side list: a wing held by its id,
// or a target of the bombing: a building, a goods pool or a goods output of
// the province.
class CWingOption : public CStandardlistboxItem
{
public:
    CWingOption(const CID& id, CProvince* province, CProvinceBuilding* building, int productionGoods,
                int poolGoods, CGui* gui);

    void Refresh();
    // The wing; null for a target row or once the wing is gone.
    CSubUnit* LookUpWing() const;
    // A wing row while its wing lives, a target row while its target does.
    bool IsStillValid() const;

    CTextLine GetStatisticsTooltip(const CGuiObject* widget) const;

private:
    void ShowWing(const CSubUnit& wing);
    void ShowTarget();
    void SetBar(const char* name, int value) const;
    void ForceHide(const char* name) const;
    CString GetTargetText() const;

    CID m_id;
    CProvinceBuilding* m_building;
    int m_productionGoods;
    int m_poolGoods;
    CProvince* m_province;
};

struct SBattleModifier;
// One tooltip line of a battle modifier in force: its description, then its
// attack value, and its defence value when that differs.
CString FormatBattleModifierLine(const SBattleModifier& modifier);
