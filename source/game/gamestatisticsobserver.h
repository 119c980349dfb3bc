#pragma once

#include "morvanelib/core/observable.h"

class CCountryTag;
class CDeployment;

// Hears what a running game does that its statistics count: the units a
// country's production finishes and those placed on the map from its
// deployment queue, the missions it completes, the provinces it takes by
// battle and those a peace hands it. Watchers (the driver's statistics) only
// count: they never change the game.
class TGameStatisticsObserver
{
public:
    virtual ~TGameStatisticsObserver() = default;
    // The deployment stands on its country's queue.
    virtual void OnUnitFinished(const CDeployment& deployment) = 0;
    // Called before the deployment leaves the queue and is deleted.
    virtual void OnUnitDeployed(const CDeployment& deployment) = 0;
    virtual void OnMissionCompleted(const CCountryTag& country) = 0;
    // The country took control of a province by occupying it.
    virtual void OnProvinceConquered(const CCountryTag& country) = 0;
    // A peace made the country a province's owner.
    virtual void OnProvinceCeded(const CCountryTag& country) = 0;
};

class CGameStatisticsClassObservable;
using CGameStatisticsObservable = CObservable<TGameStatisticsObserver, CGameStatisticsClassObservable>;

// Process-wide; the observers are not owned.
CGameStatisticsObservable& GetGameStatisticsObservers();
