#pragma once

#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/standardlistboxitem.h"

class CShipBuilder;
class CSubUnitDefinition;
class CTechnology;
class TInGameViewOwner;

// A row of the ship builder's models: a technology of the ship with the
// model name of its chosen level; "select" opens the choice of levels,
// disabled where the model may not change.
class CCurrentModelEntry : public CStandardlistboxItem
{
public:
    CCurrentModelEntry(TInGameViewOwner& owner, CShipBuilder& builder, const CTechnology& technology, int level,
                       int index);
    ~CCurrentModelEntry() override;
    CCurrentModelEntry(const CCurrentModelEntry&) = delete;
    CCurrentModelEntry& operator=(const CCurrentModelEntry&) = delete;

    void OnSelect();

private:
    CShipBuilder& m_builder;
    int m_index;
    CButtonObserverGlue<CCurrentModelEntry> m_glue;
};

// A level the player may build the technology at, with its model name and
// what it gives the ship; "change" makes it the chosen one, and only the
// chosen level's row keeps "current_model".
class CPossibleModelEntry : public CStandardlistboxItem
{
public:
    CPossibleModelEntry(TInGameViewOwner& owner, CShipBuilder& builder, const CTechnology& technology, int index,
                        int level, const CSubUnitDefinition& ship, bool isCurrent);
    ~CPossibleModelEntry() override;
    CPossibleModelEntry(const CPossibleModelEntry&) = delete;
    CPossibleModelEntry& operator=(const CPossibleModelEntry&) = delete;

    void OnSelect();
    int GetLevel() const { return m_level; }

private:
    CShipBuilder& m_builder;
    int m_index;
    int m_level;
    CButtonObserverGlue<CPossibleModelEntry> m_glue;
};
