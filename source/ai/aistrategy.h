#pragma once

#include "morvanelib/core/list.h"
#include "source/common/rawblock.h"
#include "source/country/countrytag.h"

// Stand-in until the AI comes: a country's AI strategy record, kept as its
// saved block.
class CAIStrategy : public CRawBlock
{
public:
    // A country the strategy wants something of, and how much.
    struct CCountryGoal
    {
        CCountryTag country;
        int value = 0;
    };

    // A province the strategy wants to take, and how much.
    struct CProvinceGoal
    {
        int province = 0;
        int weight = 0;
    };

    explicit CAIStrategy(const CCountryTag& tag) : m_tag(tag) {}

    const CCountryTag& GetTag() const { return m_tag; }
    // Whether the country may aim at the tag's country; until the AI comes,
    // at every real country but itself.
    bool MayTarget(const CCountryTag& tag) const { return !tag.IsNull() && !(tag == m_tag); }
    // What the country's steps drive; until the AI comes a strategy is never
    // initialized or static, has no dirty theatres, and its steps do nothing.
    bool IsInitialized() const { return false; }
    bool IsStatic() const { return false; }
    bool AreTheatresDirty() const { return false; }
    void Update() {}
    void UpdateMilitaryIntel() {}
    void PlanTheatres(bool) {}
    void UpdateTheatrePriorities(bool) {}

    // The goals scripts give: the value is added to the country's entry,
    // which goes when it falls below 1; without an entry only a value of at
    // least 1 makes one. The own country and the value 0 change nothing.
    // Entries stand highest value first, cut to the list's bound.
    // Not saved until the AI's record replaces the kept block.
    void AddAntagonize(const CCountryTag& tag, int value) { AddGoal(m_antagonize, tag, value, kAntagonizeBound); }
    void AddBefriend(const CCountryTag& tag, int value) { AddGoal(m_befriend, tag, value, IsDiplomat() ? 14 : 7); }
    void AddVassal(const CCountryTag& tag, int value) { AddGoal(m_vassals, tag, value, kVassalBound); }
    const CList<CCountryGoal>& GetAntagonize() const { return m_antagonize; }
    const CList<CCountryGoal>& GetBefriend() const { return m_befriend; }
    const CList<CCountryGoal>& GetVassals() const { return m_vassals; }
    // Nothing for a province the country owns, nor past the list's bound.
    void AddConquerProvince(int province, int weight);
    const CList<CProvinceGoal>& GetConquerProvinces() const { return m_conquer; }
    // The strategy kind 3.
    bool IsDiplomat() const { return m_kind == kDiplomatKind; }
    void SetKind(int kind) { m_kind = kind; }

private:
    static constexpr int kDiplomatKind = 3;
    static constexpr int kAntagonizeBound = 7;
    static constexpr int kVassalBound = 10;
    static constexpr int kConquerorKind = 1;

    void AddGoal(CList<CCountryGoal>& goals, const CCountryTag& tag, int value, int bound) const;

    CCountryTag m_tag;
    int m_kind = 0;
    CList<CCountryGoal> m_antagonize;
    CList<CCountryGoal> m_befriend;
    CList<CCountryGoal> m_vassals;
    CList<CProvinceGoal> m_conquer;
};
