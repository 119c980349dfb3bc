#pragma once

#include "source/common/textline.h"
#include "source/country/countrytag.h"
#include "source/views/buttonrow.h"

class COccupationPolicy;
class CPoliticsView;

// The policy the player's country applies to the country; the null policy
// while none is.
const COccupationPolicy& GetAppliedPolicy(const CCountryTag& country);

// A row of the occupation-policies list: an enemy whose land the player's
// country holds, and the policy applied to it, which follows the model.
class CPolicyEntry : public CButtonRow
{
public:
    CPolicyEntry(CGui* gui, CPoliticsView& view, const CCountryTag& country);

    // Opens the policy selection for the row's country.
    void Select() override;
    void Update() override;
    // The applied policy's effects and description over its name and button.
    CTextLine GetTooltip(const CGuiObject* widget) const;
    const CCountryTag& GetCountry() const { return m_country; }

private:
    CPoliticsView& m_view;
    CCountryTag m_country;
};

// A policy of the selection window for one occupied country. Its button
// applies it at once, while the policy is allowed, the one in force too.
class CPossiblePolicyEntry : public CButtonRow
{
public:
    CPossiblePolicyEntry(CGui* gui, CPoliticsView& view, const CCountryTag& country, COccupationPolicy& policy);

    void Select() override;
    // The button's: the policy's conditions.
    CTextLine GetTooltip(const CGuiObject* widget) const;
    const COccupationPolicy& GetPolicy() const { return *m_policy; }

private:
    CPoliticsView& m_view;
    CCountryTag m_country;
    COccupationPolicy* m_policy;
};
