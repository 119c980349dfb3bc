/*
 * Holds the one observer list, built on the first call.
 */
#include "source/units/unitproductionobserver.h"

CUnitProductionObservable& GetUnitProductionObservers()
{
    static CUnitProductionObservable observers;
    return observers;
}
