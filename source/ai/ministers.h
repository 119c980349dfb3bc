#pragma once

#include <memory>
#include <vector>

#include "morvanelib/core/array.h"
#include "source/ai/aiagent.h"
#include "source/country/countrytag.h"

class CDecision;
class CDiplomaticAction;
class CEventScope;
class CKovAI;
class CSavedMinister;
class CTechnology;
class CTradeRoute;
struct lua_State;

// A minister of a country's AI: its tick calls one global Lua function of
// the AI scripts with the minister, at most once a game day, and carries out
// what the script left behind. Its countdowns draw from the AI generator.
// The events the foreign, production and espionage ministers listen to.
extern const std::vector<int> kWarAndControlEvents;

// One draw from the game state's AI generator, 0 to 2147483647.
int DrawAI();

class CAIMinister : public CAIAgent
{
public:
    // Subscribes to the minister's events; the first countdown is drawn at
    // the first hourly update, so that making the AI of a loaded game draws
    // nothing and the game saves as it was loaded.
    void Activate() override;
    void Deactivate() override;
    void Update() override;
    void Tick() override;

    CKovAI* GetOwnerAI() const { return &m_owner; }
    // What the minister's later calls depend on, for the save, and taken
    // back from it in a loaded game.
    virtual void SaveState(CSavedMinister& saved) const;
    virtual void RestoreState(const CSavedMinister& saved);
    // Pushes the minister as an object of its own Lua class.
    virtual void PushToLua(lua_State* state) = 0;

    // The Lua function, the spreads of the first countdown and of those
    // after a tick, and the events listened to.
    struct CTiming
    {
        const char* function;
        int firstSpread;
        int nextSpread;
        std::vector<int> events;
    };

protected:
    CAIMinister(CKovAI& owner, const CTiming& timing);

    // The minister's own work before and after its Lua call; the day of the
    // month of the previous call, -1 for none.
    virtual void BeforeCall(int) {}
    virtual void AfterCall() {}

private:
    CKovAI& m_owner;
    const CTiming& m_timing;
    int m_lastDay = -1;
    bool m_firstCountdownDrawn = false;
};

class CAIForeignMinister : public CAIMinister
{
public:
    explicit CAIForeignMinister(CKovAI& owner);
    ~CAIForeignMinister() override;

    void PushToLua(lua_State* state) override;
    void SaveState(CSavedMinister& saved) const override;
    void RestoreState(const CSavedMinister& saved) override;
    // Calls "ForeignMinister_OnWar" with the two countries and their war.
    void OnWarJoined(const CCountryTag& joining, const CCountryTag& enemy) override;

    // Holds a copy of the action when it scores above the held one.
    void Propose(const CDiplomaticAction& action, float score);
    // The tag becomes the war target when it scores more than 40 above it.
    void ProposeWar(const CCountryTag& tag, float score);
    void ClearWarProposal();
    const CCountryTag& GetProposedWarTarget() const { return m_warTarget; }
    const CDiplomaticAction* GetProposal() const { return m_proposal.get(); }
    float GetProposalScore() const { return m_proposalScore; }
    // Lets "ForeignMinister_EvaluateDecision" weigh every diplomatic
    // decision open to the country in one scope; above 0 it is taken. A Lua
    // error or a result that is no number throws.
    void ExecuteDiploDecisions();

    // The share in percent of the country's provinces held by others.
    int PercOccupied(const CCountryTag& tag) const;
    // Inactive for more than 14 days.
    bool HasTradeGoneStale(const CTradeRoute& route) const;
    // Ten points a day for a human-led country contacted within 24 days.
    float GetSpamPenalty(const CCountryTag& tag) const;

protected:
    void BeforeCall(int previousDay) override;
    void AfterCall() override;

private:
    void PostProposal();
    void DeclarePreparedWars();
    // Posts the decision when it is open to the country in a scope seeded
    // from the AI generator.
    void TakeDecision(CDecision& decision);

    std::unique_ptr<CDiplomaticAction> m_proposal;
    float m_proposalScore = 0.0f;
    CCountryTag m_warTarget;
    float m_warTargetScore = 0.0f;
};

class CAIProductionMinister : public CAIMinister
{
public:
    explicit CAIProductionMinister(CKovAI& owner);
    void PushToLua(lua_State* state) override;

    // The ships the country's queued convoy items will still make.
    int CountTransportsUnderConstruction() const { return CountConvoyShipsUnderConstruction(false); }
    int CountEscortsUnderConstruction() const { return CountConvoyShipsUnderConstruction(true); }
    int CountTotalDesiredEscorts() const;

private:
    int CountConvoyShipsUnderConstruction(bool escorts) const;
};

class CAIEspionageMinister : public CAIMinister
{
public:
    explicit CAIEspionageMinister(CKovAI& owner);
    void PushToLua(lua_State* state) override;
};

class CAITechMinister : public CAIMinister
{
public:
    explicit CAITechMinister(CKovAI& owner);
    void PushToLua(lua_State* state) override;
    void SaveState(CSavedMinister& saved) const override;
    // Saved weights that do not fit the folders are worked out again.
    void RestoreState(const CSavedMinister& saved) override;
    // A further level is researched only when the script asks again.

    bool CanResearch(const CTechnology* technology) const;
    // One weight per technology folder and one more: how the country's
    // sub-units spread over the folders, summing to 1.
    // The scripts take the array itself.
    CArray<float>& GetFolderModifers() { return m_folderModifiers; }

protected:
    void BeforeCall(int previousDay) override;

private:
    void ComputeFolderModifiers();

    CArray<float> m_folderModifiers;
};

class CAIPoliticsMinister : public CAIMinister
{
public:
    explicit CAIPoliticsMinister(CKovAI& owner);
    void PushToLua(lua_State* state) override;

    // No province next to the capital is the country's own but held by an
    // enemy.
    bool IsCapitalSafeToLiberate(const CCountryTag& tag) const;
};
