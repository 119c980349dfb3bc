#include "source/views/ordersview.h"

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/map/province.h"
#include "source/units/unit.h"

void OpenOrdersView(const CUnit& unit, const CProvince& province)
{
    CLogStream(__FILE__, __LINE__, LOG_GAME) << "Orders view of " << unit.GetName() << " for " << province.GetId()
                                             << "\n";
}
