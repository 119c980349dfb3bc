/*
 * Ties a set of modifier totals to its province and lets code holding a plain CModifier tell that
 * kind apart.
 */
#pragma once

#include "source/modifiers/modifier.h"

class CProvince;

// The modifier totals of one province.
class CProvinceModifier : public CModifier
{
public:
    explicit CProvinceModifier(CProvince* province) : m_province(province) {}

    bool IsProvinceModifier() const override { return true; }
    CProvince* GetProvince() const { return m_province; }

private:
    // Not owned: the destructor leaves it alone, so the province must outlive any use of it.
    CProvince* m_province;
};
