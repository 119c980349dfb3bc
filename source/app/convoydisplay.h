#pragma once

#include <memory>
#include <vector>

#include "morvanelib/tokens/cid.h"
#include "source/render/unitarrow.h"

class CArrowType;
class CConvoy;
class CCountry;
class CGameState;
class CGraphicalMap;

// The country's convoys drawn along their routes, one arrow per piece of a
// route in each look of the map, each convoy a tenth higher than the one
// drawn before it. A convoy without a route or a start is left out.
//
// Building an arrow's ribbon is the cost, so a rebuild keeps the arrows of
// a convoy whose pieces and arrow type are those it was drawn with, and
// hangs every arrow again in drawing order at its convoy's height: the map
// then holds what arrows made afresh would give, in the same order under
// each province.
class CConvoyDisplay
{
public:
    CConvoyDisplay();
    CConvoyDisplay(const CConvoyDisplay&) = delete;
    CConvoyDisplay& operator=(const CConvoyDisplay&) = delete;
    ~CConvoyDisplay();

    // Without a map or a country only clears.
    void Rebuild(CGraphicalMap* map, const CGameState& state, const CCountry* country);
    void Clear();

    // In drawing order: convoy by convoy, piece by piece, look by look.
    std::vector<const CUnitArrow*> GetArrows() const;

private:
    struct CHungArrow
    {
        std::unique_ptr<CUnitArrow> arrow;
        int province = 0;
        int layer = 0;
    };
    // One convoy's arrows and what they were built from.
    struct CDrawing
    {
        CID convoy;
        const CArrowType* type = nullptr;
        std::vector<CArrowPiece> pieces;
        std::vector<CHungArrow> arrows;
    };

    static CDrawing Draw(CGraphicalMap& map, const CConvoy& convoy, CArrowType& type,
                         std::vector<CArrowPiece> pieces, float height);
    static void Rehang(CGraphicalMap& map, CDrawing& drawing, float height);
    static void Remove(CDrawing& drawing);

    CGraphicalMap* m_map = nullptr;
    std::vector<CDrawing> m_drawings;
};
