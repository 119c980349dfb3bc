#pragma once

#include <vector>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"
#include "source/config/rule.h"
#include "source/country/countrytag.h"
#include "source/modifiers/modifier.h"

class CFaction;
class CIdeologyGroup;
class CStaticModifier;

// The values that a faction gives each of its members.
class CFactionModifier : public CModifier
{
public:
    explicit CFactionModifier(const CFaction& faction) : m_faction(faction) {}

    CString GetName() const override;

private:
    const CFaction& m_faction;
};

// The alliance bloc of an ideology group. Its first member leads it; its
// progress counts the map points that its members control this hour.
class CFaction : public CPersistent
{
public:
    explicit CFaction(CIdeologyGroup* group);

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    // The localised text of the tag.
    virtual CString GetName() const;
    virtual bool IsValid() const { return true; }

    const CString& GetTag() const { return m_tag; }
    // -1 until the tag is read.
    int GetTagKeywordId() const { return m_tagKeywordId; }
    CIdeologyGroup* GetIdeologyGroup() const { return m_group; }
    const CList<CCountryTag>& GetMembers() const { return m_members; }
    int GetNumberOfMembers() const { return m_members.GetSize(); }
    // The null tag when there are no members.
    CCountryTag GetFactionLeader() const;
    int GetIcon() const { return m_icon; }
    CRule& GetRules() { return m_rules; }
    CFactionModifier& GetModifier() { return m_modifier; }
    CFixedPoint GetNeutrality() const { return m_neutrality; }
    const CString& GetInfluence() const { return m_influence; }
    // The static modifier named by the influence, or null.
    CStaticModifier* GetInfluenceModifier() const;
    CString GetAlignTowardsKey() const;
    // The rule text and the modifier text on two lines.
    CString GetDetailsText() const;
    int GetSusceptibilityType() const { return m_susceptibilityType; }
    void SetSusceptibilityType(int type) { m_susceptibilityType = type; }

    CFixedPoint GetProgress() const { return m_progress; }
    void SetProgress(CFixedPoint progress) { m_progress = progress; }
    void AddProgress(CFixedPoint points) { m_progress += points; }
    // The progress in percent of the given total of map points; the
    // progress itself times 100 when the total is 0.
    CFixedPoint GetProgressPercent(CFixedPoint total) const;
    // Of the current game's map.
    CFixedPoint GetProgressPercent() const;
    // Relative to the leading valid faction; 0 while none leads by 0.010.
    CFixedPoint GetNormalizedProgress() const;
    CString GetProgressText() const;

    // A country already listed stays where it stands.
    void AddMember(const CCountryTag& country, bool atHead);
    void RemoveMember(const CCountryTag& country);
    void ClearMembers();
    // Whether members came or went since the last call; a flag of the
    // screens, never saved.
    bool TakeMembersChanged();
    // Brings the modifier up to the types registered since it was made.
    void GrowModifier() { m_modifier.AddMissingTypes(); }

private:
    void ReadMember(CTokenReader& reader);

    CIdeologyGroup* m_group;
    CString m_tag;
    CList<CCountryTag> m_members;
    bool m_changed = false;
    int m_icon = 0;
    CRule m_rules;
    CFactionModifier m_modifier;
    CFixedPoint m_progress;
    CFixedPoint m_neutrality;
    int m_susceptibilityType = -1;
    int m_tagKeywordId = -1;
    CString m_influence;
};

// The faction of countries in none.
class CNullFaction : public CFaction
{
public:
    CNullFaction();
    bool IsValid() const override { return false; }
};

// The shared null faction, made on first use.
CFaction* GetNullFaction();

// The factions of the ideology groups in group order, each once: the null
// faction first.
std::vector<CFaction*> GetFactionList();

// The points of every province of the current game, each × 1000.
CFixedPoint GetMapPointsTotal();

class CTokenReader;
class CTokenWriter;

// The factions of the ideology groups, the null faction included, in group
// order: what the game state zeroes each hour, clears for a new game and
// saves under "faction".
void ClearFactionProgress();
void ClearFactionMembers();
// Each named faction under its tag keyword.
void WriteFactions(CTokenWriter& writer);
// The block's entries, each read into the faction of its key; a key that
// names no faction is logged and skipped.
void ReadFactions(CTokenReader& reader);
