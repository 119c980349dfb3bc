#pragma once

#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/standardlistboxitem.h"

class CCountry;
class CFixedWindow;
class CShipBuilder;
class CSubUnit;
class CSubUnitDefinition;
class TInGameViewOwner;

// A row of the ship builder's list: a buildable ship type with the
// statistics the player's country would build it with; "select" makes it
// the builder's type.
class CPossibleShipEntry : public CStandardlistboxItem
{
public:
    CPossibleShipEntry(TInGameViewOwner& owner, const CSubUnitDefinition& type, CShipBuilder& builder);
    ~CPossibleShipEntry() override;
    CPossibleShipEntry(const CPossibleShipEntry&) = delete;
    CPossibleShipEntry& operator=(const CPossibleShipEntry&) = delete;

    void OnSelect();
    const CSubUnitDefinition& GetType() const { return m_type; }

private:
    const CSubUnitDefinition& m_type;
    CShipBuilder& m_builder;
    CButtonObserverGlue<CPossibleShipEntry> m_glue;
};

// The statistics row of the builder's ship at its chosen levels; a value
// that differs from the ship at the country's own levels is marked.
class CSelectedShipEntry : public CStandardlistboxItem
{
public:
    CSelectedShipEntry(TInGameViewOwner& owner, const CSubUnit& ship);
};

// Fills the row's columns with the type built at levels summing to
// levelSum; with a baseline, each value that differs from the baseline's
// (built at baselineSum) is marked.
void ShowShipColumns(const CFixedWindow& window, const CCountry& country, const CSubUnitDefinition& type, int levelSum,
                     const CSubUnitDefinition* baseline = nullptr, int baselineSum = 0);
