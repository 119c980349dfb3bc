/*
 * Computes the points for a row of nation shields and creates the button that stands at one of
 * them. The layout supplies the "shield" button type and named positions.
 */
#include "source/frontend/shortcutshields.h"

#include "morvanelib/graphics/graphicalobject.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/gui/guibutton.h"
#include "morvanelib/gui/positiontype.h"

std::vector<CPoint<int>> PlaceShortcutShields(int count, CPoint<int> position, CPoint<int> offset, int width,
                                              int height)
{
    std::vector<CPoint<int>> places;
    // Three shields with offset.x 40, position.x 10 and width 800 start at 10 + 400 - 60 = 350 and
    // follow at 390 and 430.
    CPoint<int> place{position.x + width / 2 - (offset.x * count) / 2, position.y + height};
    for (int index = 0; index < count; ++index) {
        places.push_back(place);
        place = {place.x + offset.x, place.y + offset.y};
    }
    return places;
}

CPoint<int> FindPositionType(const CGui& gui, const char* name)
{
    const auto* type = dynamic_cast<const CPositionType*>(gui.FindType(name));
    // A name of another kind of type fails the cast and ends at (0, 0) like a missing one.
    return type ? type->GetPosition() : CPoint<int>();
}

CButton* CreateShortcutShield(CGui& gui, CPoint<int> place, int countryIndex)
{
    CGuiButton* shield = gui.CreateButton("shield");
    if (shield == nullptr)
        return nullptr;
    shield->Show();
    shield->SetPosition(static_cast<short>(place.x), static_cast<short>(place.y));
    // A shield without a graphical object is still returned, shown and placed, but gets no
    // country.
    if (CGraphicalObject* object = shield->GetGraphicalObject())
        object->SetCountry(countryIndex);
    return shield;
}
