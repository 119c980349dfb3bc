/*
 * Turns the game's statistics events into a list of short strings in the order they come, such as
 * "finished GER". Construction adds the recorder to the observers and destruction removes it, so a
 * test collects the events raised in between by keeping one in scope.
 */
#pragma once

#include <string>
#include <vector>

#include "source/country/countrytag.h"
#include "source/game/gamestatisticsobserver.h"
#include "source/units/deployment.h"

// Hears the game's statistics while it lives: each event as "what TAG".
class CStatisticsRecorder : private TGameStatisticsObserver
{
public:
    CStatisticsRecorder() { GetGameStatisticsObservers().AddObserver(this); }
    ~CStatisticsRecorder() override { GetGameStatisticsObservers().RemoveObserver(this); }
    // A copy would not be registered, yet its destructor would still try to remove it from the
    // observers.
    CStatisticsRecorder(const CStatisticsRecorder&) = delete;
    CStatisticsRecorder& operator=(const CStatisticsRecorder&) = delete;

    // The live list, which goes on growing with later events.
    const std::vector<std::string>& GetEvents() const { return m_events; }

private:
    void OnUnitFinished(const CDeployment& deployment) override { Add("finished", deployment.GetCountryTag()); }
    void OnUnitDeployed(const CDeployment& deployment) override { Add("deployed", deployment.GetCountryTag()); }
    void OnMissionCompleted(const CCountryTag& country) override { Add("mission", country); }
    void OnProvinceConquered(const CCountryTag& country) override { Add("conquered", country); }
    void OnProvinceCeded(const CCountryTag& country) override { Add("ceded", country); }

    void Add(const char* what, const CCountryTag& country)
    {
        m_events.push_back(std::string(what) + " " + country.GetLetters());
    }

    std::vector<std::string> m_events;
};
