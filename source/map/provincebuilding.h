#pragma once

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/tokens/persistent.h"
#include "source/modifiers/modifier.h"

class CBuilding;
class CProvince;

// One building type in one province: the built size and the current level,
// which damage lowers. Its entry holds the effect at the current level once
// the province's modifiers are rebuilt.
class CProvinceBuilding : public CModifierEntry, public CPersistent
{
public:
    CProvinceBuilding(CBuilding* building, CProvince* province);

    // Saved as two bare numbers: the level, then the size.
    void WriteFields(CTokenWriter& writer) override;
    void Read(CTokenReader& reader) override;

    CBuilding* GetBuilding() const { return m_building; }
    CProvince* GetProvince() const { return m_province; }
    CFixedPoint GetSize() const { return m_size; }
    CFixedPoint GetLevel() const { return m_level; }
    void SetSize(CFixedPoint size);
    void SetLevel(CFixedPoint level) { m_level = level; }
    // Never below 0.
    void Damage(CFixedPoint amount);

private:
    CBuilding* m_building;
    CProvince* m_province;
    CFixedPoint m_size;
    CFixedPoint m_level;
};
