#pragma once

#include "morvanelib/tokens/cid.h"
#include "source/common/textline.h"
#include "source/views/buttonrow.h"

class CConvoy;
class CConvoyDetails;
class TInGameViewOwner;

// One convoy of the player's country: its route coloured by its state, its
// transports against the route's need and the goods it carries; a click
// opens its details. The convoy is found again by its identity before every
// use, so a cancelled convoy leaves an inert row until the list is rebuilt.
class CConvoyEntry : public CButtonRow
{
public:
    CConvoyEntry(TInGameViewOwner& owner, CConvoyDetails& details, const CConvoy& convoy);

    void Select() override;
    void Refresh();
    CTextLine GetTooltipText(const CGuiObject* widget) const;

    // Null once the convoy is gone.
    CConvoy* FindConvoy() const;

private:
    void RefreshTexts(const CConvoy& convoy);
    void RefreshGoods(const CConvoy& convoy);

    CConvoyDetails& m_details;
    CID m_convoy;
};

// The colour mark of a convoy's route: red when it cannot sail, green at
// full efficiency, yellow below.
const char* GetConvoyRouteColour(bool validRoute, const CFixedPoint& efficiency);
