#pragma once

#include "source/common/rawblock.h"
#include "source/country/countrytag.h"

// Stand-in until the AI comes: a country's AI strategy record, kept as its
// saved block.
class CAIStrategy : public CRawBlock
{
public:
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

private:
    CCountryTag m_tag;
};
