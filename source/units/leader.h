#pragma once

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/referenceobject.h"
#include "source/country/countrytag.h"
#include "source/history/leaderhistory.h"

class CKovDate;
class CTrait;
class CUnit;

// A general (type 0), admiral (1) or air marshal (2) of a country, from the
// scenario history or a command. Rank 0 is inactive; the skill grows with
// experience, one level per gain.
class CLeader : public CReferenceObject
{
public:
    static constexpr unsigned int kIdType = 37;
    static constexpr int kLand = 0;
    static constexpr int kSea = 1;
    static constexpr int kAir = 2;

    // What a save holds against the history: the rank, and the skill and
    // experience where they differ from the start. A leader made in play
    // also writes what the history would give it.
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    virtual bool IsValid() const { return true; }
    // Rank title, name, skill, experience progress and traits, one a line.
    virtual CString GetTooltip() const;
    virtual CString GetName() const { return m_name; }

    bool IsLand() const { return m_type == kLand; }
    bool IsSea() const { return m_type == kSea; }
    bool IsAir() const { return m_type == kAir; }
    int GetType() const { return m_type; }
    void SetType(int type) { m_type = type; }
    const CCountryTag& GetCountryTag() const { return m_country; }
    void SetCountryTag(const CCountryTag& tag) { m_country = tag; }
    void SetName(const CString& name) { m_name = name; }
    int GetSkill() const { return m_skill; }
    // A negative skill is stored as 0.
    void SetSkill(int skill) { m_skill = skill < 0 ? 0 : skill; }
    int GetMaxSkill() const { return m_maxSkill; }
    void SetMaxSkill(int skill) { m_maxSkill = skill; }
    int GetRank() const { return m_rank; }
    void SetRank(int rank) { m_rank = rank; }
    bool HasRank() const { return m_rank != 0; }
    CFixedPoint GetExperience() const { return m_experience; }
    CFixedPoint GetLoyalty() const { return m_loyalty; }
    void SetLoyalty(CFixedPoint loyalty) { m_loyalty = loyalty; }
    const CString& GetPicture() const { return m_picture; }
    CLeaderHistory& GetHistory() { return m_history; }
    const CList<const CTrait*>& GetTraits() const { return m_traits; }
    void AddTrait(const CTrait* trait) { m_traits.AddTail(trait); }
    void RemoveTrait(const CTrait* trait) { m_traits.Remove(trait); }
    CUnit* GetUnit() const { return m_unit; }
    // Binds the leader to the unit, or to none; the unit is not told.
    void SetUnit(CUnit* unit) { m_unit = unit; }

    // Skill x 2.
    CFixedPoint GetSkillRating() const;
    // Experience over the threshold of the present skill; 0 past the table.
    CFixedPoint GetExperienceProgress() const;
    // Learns faster far below the maximum skill and slower at a high rank.
    void AddExperience(CFixedPoint amount);
    // The date of the first rank entry of the history.
    CKovDate GetPromotionDate() const;
    // Rank 0, and the start skill and experience, before the history is
    // applied again.
    void ResetToStart();
    // The next leader id, which the counter then passes.
    void AssignNewId();
    // Registers the leader under the number; numbering goes on after it.
    void TakeId(unsigned int number);
    // A leader that a command made, which no history holds.
    void MarkMadeInPlay() { m_madeInPlay = true; }
    bool IsMadeInPlay() const { return m_madeInPlay; }
    // The unit commanded so far, unless it is the given one, gets the null
    // leader; then the leader commands the given unit, or none.
    void UnassignFromUnit(CUnit* unit);
    // The rank title of the type and rank.
    CString GetStatusText() const;

private:
    void ReadType(CTokenReader& reader);
    void RegisterReadId();
    void WriteDefinition(CTokenWriter& writer) const;

    CList<const CTrait*> m_traits;
    CUnit* m_unit = nullptr;
    CCountryTag m_country;
    CString m_name;
    int m_type = kLand;
    int m_rank = 0;
    int m_skill = 0;
    int m_maxSkill = 0;
    CFixedPoint m_experience;
    CFixedPoint m_loyalty;
    CLeaderHistory m_history{this};
    CString m_picture = "empty_position";
    int m_startSkill = -1;
    CFixedPoint m_startExperience;
    bool m_madeInPlay = false;
};

// The leader of every unit without one; its name is the localised
// "NO_LEADER".
class CNullLeader : public CLeader
{
public:
    bool IsValid() const override { return false; }
    CString GetName() const override;
};

CLeader* GetNullLeader();
// The leader of an id, or null.
CLeader* FindLeader(unsigned int id);
// The number the next new leader takes.
int GetNextLeaderId();
void SetNextLeaderId(int next);
