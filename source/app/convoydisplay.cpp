/*
 * Keeps the map's convoy arrows in step with a country's convoy list. Rebuild turns each convoy
 * into stops, then into pieces, and looks among the earlier drawings for the one with the same
 * convoy id. A drawing with the same type and pieces is hung again, otherwise it is replaced, and
 * what is left over at the end is taken down. The arrows belong to m_drawings and hang in the map
 * m_map, so they have to leave the map before their drawing is dropped.
 */
#include "source/app/convoydisplay.h"

#include <algorithm>

#include "morvanelib/graphics/arrowtype.h"
#include "source/app/convoyarrows.h"
#include "source/app/kovgraphics.h"
#include "source/app/unitmapobject.h"
#include "source/country/country.h"
#include "source/economy/convoy.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/render/graphicalmap.h"

namespace
{

CConvoyStop MakeConvoyStop(const CProvince& province)
{
    // A province without a template keeps the defaults: both positions at (0, 0) and not land.
    CConvoyStop stop;
    stop.province = province.GetId();
    if (const CProvinceTemplate* shape = province.GetTemplate()) {
        stop.position = {shape->GetCentre().x, shape->GetCentre().y};
        const CPoint<int> naval = shape->GetNavalBasePosition().ToIntPoint();
        stop.navalBase = {naval.x, naval.y};
        stop.land = shape->IsLand();
    }
    return stop;
}

// The route's provinces; ids the map does not know are left out.
std::vector<CConvoyStop> MakeConvoyRoute(const CGameState& state, const CConvoy& convoy)
{
    std::vector<CConvoyStop> route;
    for (const auto* node = convoy.GetPath().GetHead(); node != nullptr; node = node->next) {
        if (const CProvince* province = state.GetProvince(node->value))
            route.push_back(MakeConvoyStop(*province));
    }
    return route;
}

bool ArePiecesEqual(const std::vector<CArrowPiece>& first, const std::vector<CArrowPiece>& second)
{
    // The four-iterator form makes lists of different length unequal instead of reading past the
    // shorter one. Height is not compared, because Rehang sets it anew.
    return std::equal(first.begin(), first.end(), second.begin(), second.end(),
                      [](const CArrowPiece& one, const CArrowPiece& other) {
                          return one.province == other.province && one.points == other.points;
                      });
}

CArrowType* FindArrowType(CGraphicalMap& map, const char* name)
{
    // Gives null both for an unknown name and for an object type that is not an arrow; Rebuild
    // then leaves out the convoys that need it.
    return dynamic_cast<CArrowType*>(map.GetGraphics().FindObjectType(name));
}

} // namespace

CConvoyDisplay::CConvoyDisplay() = default;

CConvoyDisplay::~CConvoyDisplay() = default;

void CConvoyDisplay::Clear()
{
    // The arrows come off the map first, since clearing the list destroys them.
    for (CDrawing& drawing : m_drawings)
        Remove(drawing);
    m_drawings.clear();
    m_map = nullptr;
}

void CConvoyDisplay::Rebuild(CGraphicalMap* map, const CGameState& state, const CCountry* country)
{
    // Drawings hung in another map cannot be reused, so a change of map starts from nothing.
    if (map != m_map || map == nullptr || country == nullptr)
        Clear();
    if (map == nullptr || country == nullptr)
        return;
    m_map = map;
    // The old drawings move aside so that m_drawings can be filled in the new order. A moved-from
    // vector has no promised content, hence the clear that follows.
    std::vector<CDrawing> earlier = std::move(m_drawings);
    m_drawings.clear();
    CArrowType* const idleType = FindArrowType(*map, "moveArrow");
    CArrowType* const activeType = FindArrowType(*map, "attackArrow");
    int drawn = 0;
    for (const auto* node = country->GetConvoys().GetHead(); node != nullptr; node = node->next) {
        const CConvoy& convoy = *node->value;
        const CProvince* start = convoy.GetStartProvince();
        const std::vector<CConvoyStop> route = MakeConvoyRoute(state, convoy);
        // A convoy skipped here or for want of a type leaves its old drawing in the earlier list,
        // and the last loop takes it down.
        if (start == nullptr || route.empty())
            continue;
        const bool active = convoy.IsActive();
        CArrowType* type = active ? activeType : idleType;
        if (type == nullptr)
            continue;
        // Counted up only for convoys that get this far, so skipped ones leave no gap: if the
        // second of three is skipped, the third has number 1 and height -0.42.
        const float height = GetConvoyArrowHeight(drawn++);
        std::vector<CArrowPiece> pieces = BuildConvoyPieces(MakeConvoyStop(*start), route, active, map->GetMapWidth());
        // Convoys mostly keep their order, so the match is mostly the first.
        const auto last = std::find_if(earlier.begin(), earlier.end(),
                                       [&convoy](const CDrawing& drawing) { return drawing.convoy == convoy.GetID(); });
        // A convoy that turns active or idle changes its arrow type, so it is drawn anew even if
        // its points stay the same.
        if (last != earlier.end() && last->type == type && ArePiecesEqual(last->pieces, pieces)) {
            Rehang(*map, *last, height);
            m_drawings.push_back(std::move(*last));
        } else {
            if (last != earlier.end())
                Remove(*last);
            m_drawings.push_back(Draw(*map, convoy, *type, std::move(pieces), height));
        }
        // Has to come after the last use of the match, which the erase invalidates. It also keeps
        // the final loop from taking down a drawing that was handled here, and brings the next
        // convoy's match to the front.
        if (last != earlier.end())
            earlier.erase(last);
    }
    for (CDrawing& gone : earlier)
        Remove(gone);
}

std::vector<const CUnitArrow*> CConvoyDisplay::GetArrows() const
{
    std::vector<const CUnitArrow*> arrows;
    for (const CDrawing& drawing : m_drawings) {
        for (const CHungArrow& hung : drawing.arrows)
            arrows.push_back(hung.arrow.get());
    }
    return arrows;
}

// One arrow per look of the map, so a route shows with counters and with
// models.
CConvoyDisplay::CDrawing CConvoyDisplay::Draw(CGraphicalMap& map, const CConvoy& convoy, CArrowType& type,
                                              std::vector<CArrowPiece> pieces, float height)
{
    // The pieces are stored for the comparison in the next Rebuild. The loop reads them from the
    // drawing, as the parameter has been moved from.
    CDrawing drawing{convoy.GetID(), &type, std::move(pieces), {}};
    for (const CArrowPiece& piece : drawing.pieces) {
        for (const int layer : kArrowLayers) {
            std::unique_ptr<CUnitArrow> arrow = CreatePieceArrow(map, type, piece, false, height, layer);
            // A piece that yields no arrow for this layer is passed over; its other layers are
            // still tried.
            if (!arrow)
                continue;
            ShowFinishedArrow(*arrow);
            // Province and layer are kept with the arrow because Rehang needs them to hang it in
            // the same place.
            drawing.arrows.push_back({std::move(arrow), piece.province, layer});
        }
    }
    return drawing;
}

// Taken down and hung again, so that the arrow stands after whatever its
// province gained since, as a new one would; it stays finished.
void CConvoyDisplay::Rehang(CGraphicalMap& map, CDrawing& drawing, float height)
{
    for (CHungArrow& hung : drawing.arrows) {
        RemoveFromMapLayer(*hung.arrow);
        HangArrow(map, *hung.arrow, hung.province, height, hung.layer);
        hung.arrow->Show();
    }
}

void CConvoyDisplay::Remove(CDrawing& drawing)
{
    // Works on the map only through the arrows, so it needs no map pointer. Emptying the list
    // destroys them once they are off.
    for (CHungArrow& hung : drawing.arrows)
        RemoveFromMapLayer(*hung.arrow);
    drawing.arrows.clear();
}
