#pragma once

#include "morvanelib/core/observable.h"

class CCountryTag;

// Hears of the units a country's production finishes and of the units placed
// on the map from its deployment queue. Watchers of a running game (the
// driver's statistics) only count: they never change the game.
class TUnitProductionObserver
{
public:
    virtual ~TUnitProductionObserver() = default;
    virtual void OnUnitFinished(const CCountryTag& country) = 0;
    virtual void OnUnitDeployed(const CCountryTag& country) = 0;
};

class CUnitProductionClassObservable;
using CUnitProductionObservable = CObservable<TUnitProductionObserver, CUnitProductionClassObservable>;

// Process-wide; the observers are not owned.
CUnitProductionObservable& GetUnitProductionObservers();
