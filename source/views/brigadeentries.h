#pragma once

#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/standardlistboxitem.h"

class CBrigadePicker;
class CDivisionDesigner;
class CSubUnitDefinition;
class TInGameViewOwner;

// A row of the brigade picker: a land type with the statistics and costs
// the player's country would build it with; "select" adds it to the
// designer's brigades.
class CPossibleBrigadeEntry : public CStandardlistboxItem
{
public:
    CPossibleBrigadeEntry(TInGameViewOwner& owner, const CSubUnitDefinition& type, CBrigadePicker& picker);
    ~CPossibleBrigadeEntry() override;
    CPossibleBrigadeEntry(const CPossibleBrigadeEntry&) = delete;
    CPossibleBrigadeEntry& operator=(const CPossibleBrigadeEntry&) = delete;

    void OnSelect();
    const CSubUnitDefinition& GetType() const { return m_type; }

private:
    void ShowStatistics();

    const CSubUnitDefinition& m_type;
    CBrigadePicker& m_picker;
    CButtonObserverGlue<CPossibleBrigadeEntry> m_glue;
};

// A row of the designer's brigades: the type's name and counter; "cancel"
// takes the first brigade of the type out of the designer's list.
class CSelectedBrigadeEntry : public CStandardlistboxItem
{
public:
    CSelectedBrigadeEntry(TInGameViewOwner& owner, const CSubUnitDefinition& type, CDivisionDesigner& designer);
    ~CSelectedBrigadeEntry() override;
    CSelectedBrigadeEntry(const CSelectedBrigadeEntry&) = delete;
    CSelectedBrigadeEntry& operator=(const CSelectedBrigadeEntry&) = delete;

    void OnCancel();
    const CSubUnitDefinition& GetType() const { return m_type; }

private:
    const CSubUnitDefinition& m_type;
    CDivisionDesigner& m_designer;
    CButtonObserverGlue<CSelectedBrigadeEntry> m_glue;
};

class CFixedPoint;
class CString;

// A softness as a whole percentage, "50%" for 0.5.
CString FormatSoftnessPercent(CFixedPoint softness);
