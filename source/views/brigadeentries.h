#pragma once

#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/standardlistboxitem.h"

class CBrigadeBuilder;
class CBrigadePicker;
class CCountry;
class CFixedWindow;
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

// A row of the brigade builder: a land type with the statistics and costs
// the player's country would build it with; "select" makes it the
// builder's type.
class CPossibleSingleBrigadeEntry : public CStandardlistboxItem
{
public:
    CPossibleSingleBrigadeEntry(TInGameViewOwner& owner, const CSubUnitDefinition& type, CBrigadeBuilder& builder);
    ~CPossibleSingleBrigadeEntry() override;
    CPossibleSingleBrigadeEntry(const CPossibleSingleBrigadeEntry&) = delete;
    CPossibleSingleBrigadeEntry& operator=(const CPossibleSingleBrigadeEntry&) = delete;

    void OnSelect();
    const CSubUnitDefinition& GetType() const { return m_type; }

private:
    const CSubUnitDefinition& m_type;
    CBrigadeBuilder& m_builder;
    CButtonObserverGlue<CPossibleSingleBrigadeEntry> m_glue;
};

class CFixedPoint;
class CString;

// A brigade row's statistics and ordinary costs, as the country would
// build the type now.
void ShowBrigadeColumns(const CFixedWindow& window, const CCountry& country, const CSubUnitDefinition& type);

// A softness as a whole percentage, "50%" for 0.5.
CString FormatSoftnessPercent(CFixedPoint softness);
