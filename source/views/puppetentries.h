#pragma once

#include <vector>

#include "source/country/countrytag.h"
#include "source/views/buttonrow.h"

class CPoliticsView;
class CProvince;

// The "provinces" text of a puppet row: the names of up to three
// provinces, or their number from four on.
CString GetPuppetProvincesText(const std::vector<CProvince*>& provinces);

// A country the player may release as a puppet, with the provinces it
// would get, fixed when the row is built. Its button asks to release it.
class CPuppetEntry : public CButtonRow
{
public:
    CPuppetEntry(CGui* gui, CPoliticsView& view, const CCountryTag& candidate);

    void Select() override;
    const CCountryTag& GetCandidate() const { return m_candidate; }
    const std::vector<CProvince*>& GetProvinces() const { return m_provinces; }

private:
    CPoliticsView& m_view;
    CCountryTag m_candidate;
    std::vector<CProvince*> m_provinces;
};

// A government in exile the player may bring home. Its button asks to.
class CLiberateEntry : public CButtonRow
{
public:
    CLiberateEntry(CGui* gui, CPoliticsView& view, const CCountryTag& candidate);

    void Select() override;
    const CCountryTag& GetCandidate() const { return m_candidate; }

private:
    CPoliticsView& m_view;
    CCountryTag m_candidate;
};
