#pragma once

#include "source/views/unittypebuilder.h"

// The production screen's window for new air wings: the air types the
// player's country may build, and the chosen type's picture, model and
// technology components.
class CAirBuilder : public CUnitTypeBuilder
{
public:
    explicit CAirBuilder(TInGameViewOwner& owner, const CString& windowType = CString("air_builder_window"));

protected:
    CStandardlistboxItem* MakeRow(const CSubUnitDefinition& type) override;
    void ShowPanel(const CCountry& country, const CSubUnit& unit) override;
    void ClearPanel() override;

private:
    CFixedWindow* GetSelectedWindow() const;
};

// Whether the air builder lists the type for the country: a buildable air
// type the country has available.
bool IsBuildableAirType(const CCountry& country, const CSubUnitDefinition& type);
