#pragma once

#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/color.h"
#include "morvanelib/tokens/persistent.h"

// A named group of province ids, in file order, with the colour the map
// modes show it in: a continent, and the base of a region.
class CProvinceGroup : public CPersistent, public CList<int>
{
public:
    // A brace list of ids up to its "}".
    void Read(CTokenReader& reader) override;

    CColor GetColor() const { return m_colour; }
    void SetColor(const CColor& colour) { m_colour = colour; }

private:
    CColor m_colour;
};

// A continent of the map; the one named "lake" holds the lakes.
class CContinent : public CProvinceGroup
{
public:
    explicit CContinent(const CString& name);

    virtual CString GetLocalisedName() const { return m_localisedName; }
    virtual CString GetName() const { return m_name; }

    bool IsNotLake() const { return !(m_name == "lake"); }

private:
    CString m_name;
    CString m_localisedName;
};
