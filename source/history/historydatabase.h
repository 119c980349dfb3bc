#pragma once

#include <memory>
#include <vector>

#include "morvanelib/core/list.h"
#include "source/history/warhistory.h"

class CCountryHistory;
class CCountryTag;
class CDiplomaticHistory;
class CKovDate;
class CProvinceHistory;
class CWar;

// The scenario read from the history folder: one history per province and
// per country tag, the dated relations and the scenario's wars. Executing
// it between two dates moves the world from the one to the other; at the
// game's start it hands its wars and relations to the game state.
class CHistoryDataBase
{
public:
    CHistoryDataBase();
    CHistoryDataBase(const CHistoryDataBase&) = delete;
    CHistoryDataBase& operator=(const CHistoryDataBase&) = delete;
    ~CHistoryDataBase();

    // Deletes the countries' leaders, then reads the provinces, countries,
    // diplomacy, wars and leaders sub-folders, base files first, each in the
    // order of their lower-cased names; country leaders given no number are
    // numbered last.
    void LoadHistory();
    // Provinces, countries each with its leaders, diplomacy, then wars, whose lists are sorted
    // anew; the owner areas are rebuilt even for equal dates. Once handed
    // over, only logs until Reset and LoadHistory.
    void Execute(const CKovDate& from, const CKovDate& to);
    // The relations up to the date go to the game's diplomatic history, the
    // wars begun by then to the game state; active wars lose their later
    // entries. Once handed over, nothing more until Reset and LoadHistory.
    void MoveToGameState(const CKovDate& date);
    bool IsHandedOver() const { return m_handedOver; }
    // Forgets the war without deleting it.
    void RemoveWar(CWar* war);
    // Deletes every history and every war still held.
    void Reset();
    // The leader number a new game goes on from: one past the leaders the
    // last LoadHistory numbered, which stay until the next one.
    int GetNewGameLeaderId() const { return m_newGameLeaderId; }

    // Null for an id or tag without a history.
    CProvinceHistory* GetProvinceHistory(int id) const;
    CCountryHistory* GetCountryHistory(const CCountryTag& tag) const;
    CDiplomaticHistory& GetDiplomaticHistory() { return *m_diplomacy; }
    CWarHistory& GetWarHistory() { return m_wars; }
    const CList<CWar*>& GetActiveWars() const { return m_activeWars; }
    const CList<CWar*>& GetInactiveWars() const { return m_inactiveWars; }

private:
    void CreateHistories();
    void LoadProvinces();
    void LoadCountries();
    void LoadDiplomacy();
    void LoadWars();
    void LoadLeaders();
    void NumberCountryLeaders();
    void ReportMissingCountries() const;
    void SortWars();

    std::vector<std::unique_ptr<CProvinceHistory>> m_provinces;
    std::vector<std::unique_ptr<CCountryHistory>> m_countries;
    std::unique_ptr<CDiplomaticHistory> m_diplomacy;
    // Refers to the entries of the wars' own histories.
    CWarHistory m_wars;
    CList<CWar*> m_activeWars;
    CList<CWar*> m_inactiveWars;
    bool m_handedOver = false;
    int m_newGameLeaderId = 1;
};

// Made on first use.
CHistoryDataBase& GetHistoryDataBase();
// Released at shut-down (source/app/programobjects.h).
void DestroyHistoryDataBase();
// A war the game state disposes of leaves the database, if there is one.
void ForgetHistoryWar(CWar* war);
