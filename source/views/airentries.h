#pragma once

#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/standardlistboxitem.h"

class CAirBuilder;
class CString;
class CSubUnitDefinition;
class TInGameViewOwner;

// A row of the air wing builder's list: an air type with the statistics
// and costs the player's country would build it with; "select" makes it
// the builder's type.
class CPossibleAirEntry : public CStandardlistboxItem
{
public:
    CPossibleAirEntry(TInGameViewOwner& owner, const CSubUnitDefinition& type, CAirBuilder& builder);
    ~CPossibleAirEntry() override;
    CPossibleAirEntry(const CPossibleAirEntry&) = delete;
    CPossibleAirEntry& operator=(const CPossibleAirEntry&) = delete;

    void OnSelect();
    const CSubUnitDefinition& GetType() const { return m_type; }

private:
    const CSubUnitDefinition& m_type;
    CAirBuilder& m_builder;
    CButtonObserverGlue<CPossibleAirEntry> m_glue;
};

// One technology component of the air wing builder's chosen type.
class CAirComponentEntry : public CStandardlistboxItem
{
public:
    CAirComponentEntry(TInGameViewOwner& owner, const CString& line);
};
