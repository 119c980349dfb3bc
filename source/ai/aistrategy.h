#pragma once

#include "morvanelib/core/array.h"
#include "morvanelib/core/hashtable.h"
#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/cid.h"
#include "morvanelib/tokens/persistent.h"
#include "source/config/valuerecords.h"
#include "source/country/countrytag.h"
#include "source/game/kovdate.h"

class CCountry;
class CDecision;
class COwnerArea;
class CProvince;
class CUnit;
class CSubUnitDefinition;
class CTheatre;

// Country lists of the strategy are hashed by country index.
inline unsigned int GetKeyHash(const CCountryTag& tag)
{
    return static_cast<unsigned int>(tag.GetIndex());
}

// A war the country prepares: its score, and the decision to take in place
// of a plain declaration, if any.
class CCountryWarTargetValue : public CPersistent
{
public:
    CCountryWarTargetValue() = default;
    CCountryWarTargetValue(const CCountryTag& tag, float score, CDecision* decision)
        : m_tag(tag), m_score(score), m_decision(decision)
    {
    }

    void WriteFields(CTokenWriter& writer) override;
    // A decision name that names no diplomatic decision leaves none.
    void ReadField(CTokenReader& reader, int key) override;

    const CCountryTag& GetTag() const { return m_tag; }
    float GetScore() const { return m_score; }
    void SetScore(float score) { m_score = score; }
    CDecision* GetDecision() const { return m_decision; }

private:
    CCountryTag m_tag;
    float m_score = 0.0f;
    CDecision* m_decision = nullptr;
};

// A sorted list of country scores, highest first (equal scores oldest
// first), with a table over the same entries for lookups; it owns them.
class CCountryValueList
{
public:
    CCountryValueList();
    CCountryValueList(const CCountryValueList&) = delete;
    CCountryValueList& operator=(const CCountryValueList&) = delete;
    ~CCountryValueList() { Clear(); }

    const CList<CCountryValue*>& GetList() const { return m_list; }
    int GetValue(const CCountryTag& tag) const;
    bool Contains(const CCountryTag& tag) const { return m_table.Find(tag) != nullptr; }
    // Adds to the country's score: an entry whose score falls below 1 goes,
    // then the lowest entries beyond the bound.
    void Add(const CCountryTag& tag, int amount, int bound);
    void Clear();
    // With a first score above the maximum, the first becomes the maximum
    // and the others shrink alike; the order stays, scores of 0 too.
    void ScaleToMaximum(int maximum);

private:
    void Insert(CCountryValue* entry, int bound);
    void Trim(int bound);

    using CNode = CList<CCountryValue*>::CNode;
    // The table finds an entry's node, so that it leaves the list at once.
    struct CTagOf
    {
        const CCountryTag& operator()(const CNode& node) const { return node.value->GetTag(); }
    };

    CList<CCountryValue*> m_list;
    CHashTable<CNode, CTagOf> m_table;
};

// A country's AI intentions: its personality, the countries it fears,
// wants to antagonise, befriend, protect, make rivals, vassals or ask for
// access, the provinces it wants to take, hold or build in, the sub-units it
// wants and the wars it prepares. Each country has a hard strategy that
// scripts fill and the working one that the AI rebuilds from it.
class CAIStrategy : public CPersistent
{
public:
    enum AIPersonality
    {
        kUndefined = 0,
        kMilitarist = 1,
        kIndustrialist = 2,
        kDiplomat = 3,
        kBalanced = 4,
    };

    explicit CAIStrategy(const CCountryTag& tag);
    CAIStrategy(const CAIStrategy&) = delete;
    CAIStrategy& operator=(const CAIStrategy&) = delete;
    ~CAIStrategy() override;

    void WriteFields(CTokenWriter& writer) override;
    // Entries naming no country, the own country, a province outside the
    // map or an entry already held are dropped; the bounds apply.
    void ReadField(CTokenReader& reader, int key) override;

    const CCountryTag& GetTag() const { return m_tag; }
    CCountryTag GetCountryTag() const { return m_tag; }
    CCountry* GetCountry() const;

    // Empties the score lists and the wanted sub-units; a full clear also
    // drops the military intelligence and marks the theatres out of date.
    // The war targets, the flags and the personality stay.
    void Clear(bool full = true);
    // Everything back to a new record, the war targets too.
    void Reset();
    // Adds the other's score lists through the adders.
    void Merge(const CAIStrategy& other);

    void AddConquerProvince(int province, int amount);
    void AddDefendProvince(int province, int amount);
    void AddBuildingProvince(const CString& building, int province, int amount);
    void AddThreat(const CCountryTag& tag, int amount) { m_threat.Add(Checked(tag), amount, kUnbounded); }
    void AddAntagonize(const CCountryTag& tag, int amount) { m_antagonize.Add(Checked(tag), amount, 7); }
    void AddBefriend(const CCountryTag& tag, int amount) { m_befriend.Add(Checked(tag), amount, BefriendBound()); }
    void AddProtect(const CCountryTag& tag, int amount) { m_protect.Add(Checked(tag), amount, ProtectBound()); }
    void AddRival(const CCountryTag& tag, int amount) { m_rival.Add(Checked(tag), amount, 4); }
    void AddVassal(const CCountryTag& tag, int amount) { m_vassal.Add(Checked(tag), amount, 10); }
    void AddMilitaryAccess(const CCountryTag& tag, int amount) { m_militaryAccess.Add(Checked(tag), amount, 10); }

    int GetThreat(const CCountryTag& tag) const { return m_threat.GetValue(tag); }
    int GetAntagonism(const CCountryTag& tag) const { return m_antagonize.GetValue(tag); }
    int GetFriendliness(const CCountryTag& tag) const { return m_befriend.GetValue(tag); }
    int GetProtectionism(const CCountryTag& tag) const { return m_protect.GetValue(tag); }
    int GetAccessScore(const CCountryTag& tag) const { return m_militaryAccess.GetValue(tag); }
    int GetMilitaryIntel(int countryIndex) const;
    int GetWantedSubUnits(const CSubUnitDefinition& type) const;
    void AddSubUnit(const CSubUnitDefinition& type, int count);

    const CList<CCountryValue*>& GetThreats() const { return m_threat.GetList(); }
    const CList<CCountryValue*>& GetAntagonizeList() const { return m_antagonize.GetList(); }
    const CList<CCountryValue*>& GetRivals() const { return m_rival.GetList(); }
    const CList<CCountryValue*>& GetVassals() const { return m_vassal.GetList(); }
    const CList<CProvinceValue*>& GetConquerProvinces() const { return m_conquerProv; }
    const CList<CProvinceValue*>& GetDefendProvinces() const { return m_defendProv; }
    const CList<CStringIntInt*>& GetBuildingProvinces() const { return m_buildingProv; }

    AIPersonality GetPersonality() const { return m_personality; }
    void SetPersonality(AIPersonality personality) { m_personality = personality; }
    bool IsMilitarist() const { return m_personality == kMilitarist; }
    bool IsIndustrialist() const { return m_personality == kIndustrialist; }
    bool IsDiplomat() const { return m_personality == kDiplomat; }
    bool IsBalanced() const { return m_personality == kBalanced; }
    bool IsStatic() const { return m_static; }
    void SetStatic(bool value) { m_static = value; }
    bool IsInitialized() const { return m_initialized; }
    bool AreTheatresDirty() const { return m_theatresDirty; }
    // The whole evaluation: personality, score lists and intelligence.
    void Update();
    void DeterminePersonality();
    void Rebuild();
    // Each country's intelligence offset drifts; one draw per country.
    void UpdateMilitaryIntel();
    static void ScaleListToMaximum(CCountryValueList& list, int maximum) { list.ScaleToMaximum(maximum); }
    const CKovDate& GetEvaluationDate() const { return m_evaluationDate; }
    // The relation-list update's re-run: at least ten days after the last
    // evaluation it evaluates again and the theatres are planned anew.
    void UpdateWhenDue();

    // Divides the controlled provinces into area theatres, keeping the ids
    // of those that stay much the same.
    void PlanTheatres(bool forced);
    // The light pass of a player's country that has theatres.
    void MaintainTheatres();
    void AssignProvinceToTheatre(CProvince& province);
    void UpdateTheatrePriorities(bool daily);
    // The area theatre headed by the unit's topmost ancestor, or null.
    CTheatre* GetAreaTheatreOfUnit(const CUnit& unit) const;
    // From 0 to 10: how many forces the area needs against the enemies in
    // and around it.
    int GetAreaForceNeed(const COwnerArea& area) const;
    // A peace re-plans the theatres.
    void Evaluate(int) { PlanTheatres(false); }
    void SetTheatresDirty(bool dirty) { m_theatresDirty = dirty; }
    // The theatres the country plans with, which the strategy owns.
    const CList<CTheatre*>& GetAreaTheatres() const { return m_areaTheatres; }
    void AddAreaTheatre(CTheatre* theatre) { m_areaTheatres.AddTail(theatre); }
    // After a load each controlled province of a theatre names it again,
    // whatever order the countries were read in.
    void RelinkTheatreProvinces();
    // Takes the theatre out of the list, which no longer owns it.
    bool RemoveAreaTheatre(CTheatre* theatre) { return m_areaTheatres.Remove(theatre); }

    // The wars it prepares, in the order begun; one entry per country.
    void PrepareWar(const CCountryTag& tag, float score) { PrepareWarDecision(tag, score, nullptr); }
    // A second call for a country changes its score and keeps its decision.
    void PrepareWarDecision(const CCountryTag& tag, float score, CDecision* decision);
    void CancelPrepareWar(const CCountryTag& tag);
    bool IsPreparingWar() const { return m_warTargets.GetSize() > 0; }
    bool IsPreparingWarWith(const CCountryTag& tag) const { return GetWarTarget(tag) != nullptr; }
    // -1 when no war is prepared with the country.
    float GetWarScoreWith(const CCountryTag& tag) const;
    CCountryWarTargetValue* GetWarTarget(const CCountryTag& tag) const;
    const CList<CCountryWarTargetValue*>& GetWarTargets() const { return m_warTargets; }

    // The armies on the own side of the common border at least match the
    // target's across it.
    bool IsReadyForWar(const CCountryTag& tag) const;
    bool IsHostile(const CCountryTag& tag) const;
    // Whether the AI may plan against the country at all.
    bool MayTarget(const CCountryTag& tag) const;

private:
    static constexpr int kUnbounded = 0x7fffffff;

    // The own country takes no entry: it reads as the null tag.
    CCountryTag Checked(const CCountryTag& tag) const { return tag == m_tag ? kNullCountryTag : tag; }
    int BefriendBound() const { return IsDiplomat() ? 14 : 7; }
    int ProtectBound() const { return IsDiplomat() ? 12 : 6; }
    int ConquerBound() const { return IsMilitarist() ? 60 : 40; }
    // A score list of countries as saved and merged.
    struct CCountryListField
    {
        int key;
        CCountryValueList CAIStrategy::*list;
        void (CAIStrategy::*add)(const CCountryTag&, int);
    };
    static const CCountryListField kCountryListFields[];

    bool ReadCountryValue(CTokenReader& reader, int key);
    void ReadProvinceValue(CTokenReader& reader, CList<CProvinceValue*>& list, int bound);
    void ReadBuildingValue(CTokenReader& reader);
    void ReadWarTarget(CTokenReader& reader);
    void ReadAreaTheatre(CTokenReader& reader);
    bool ControlsProvinces() const;
    bool IsOwnTheatre(const CTheatre* theatre) const { return theatre && m_areaTheatres.Contains(const_cast<CTheatre*>(theatre)); }
    CTheatre* FindOwnTheatre(const CID& id) const;
    // Planning steps (aistrategytheatres.cpp).
    void MatchTheatres(CList<CTheatre*>& planned);
    void DropTheatre(CTheatre* theatre);
    void ResetNeighbourAgents() const;
    void FindHeadquarters(CTheatre& theatre);
    // Score steps of the evaluation (aistrategyevaluation.cpp).
    void AddMissionGoals();
    void AddMilitaryAccessScores();

    CCountryTag m_tag;
    CKovDate m_evaluationDate;
    bool m_initialized = false;
    bool m_static = false;
    bool m_consolidate = false;
    AIPersonality m_personality = kUndefined;
    CList<CProvinceValue*> m_conquerProv;
    CList<CProvinceValue*> m_defendProv;
    CCountryValueList m_threat;
    CCountryValueList m_antagonize;
    CCountryValueList m_befriend;
    CCountryValueList m_protect;
    CCountryValueList m_vassal;
    CCountryValueList m_militaryAccess;
    CArray<int> m_militaryIntel;
    bool m_theatresDirty = true;
    CList<CStringIntInt*> m_buildingProv;
    CCountryValueList m_rival;
    CArray<int> m_wantedSubUnits;
    CList<CCountryWarTargetValue*> m_warTargets;
    CList<CTheatre*> m_areaTheatres;
};
