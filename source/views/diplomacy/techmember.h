#pragma once

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/standardlistboxitem.h"
#include "source/common/textline.h"
#include "source/country/countrytag.h"

class CCheckBox;
class CKovIdler;
class CLicenceTechnologyDialog;
class CSubUnitDefinition;

// A row of the licence dialog's list: one sub-unit type of the seller with
// its counter, the seller's model name and a tick box. The box is off while
// the buyer's manpower cannot pay for the dialog's runs of the type.
class CTechMember : public CStandardlistboxItem
{
public:
    CTechMember(const CCountryTag& seller, const CCountryTag& buyer, CKovIdler& idler,
                CLicenceTechnologyDialog& dialog, const CSubUnitDefinition& type);
    ~CTechMember() override;
    CTechMember(const CTechMember&) = delete;
    CTechMember& operator=(const CTechMember&) = delete;

    void Update() override;
    // The player's tick and untick.
    void OnSelect();
    void OnUntick();
    // Clears the tick without telling anyone.
    void Deselect();
    CTextLine GetTooltip() const;

    const CSubUnitDefinition& GetType() const { return *m_type; }
    CCheckBox* GetSelectBox() const;
    bool IsSelectable() const;

private:
    // The buyer's manpower for one unit of the type.
    CFixedPoint GetUnitCost() const;

    const CSubUnitDefinition* m_type;
    CLicenceTechnologyDialog* m_dialog;
    CCountryTag m_buyer;
    CCheckBoxObserverGlue<CTechMember> m_glue;
};
