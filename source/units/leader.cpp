/*
 * Reads and writes a leader, numbers it and turns experience into skill. ReadField takes one key
 * at a time; the first skill read becomes the start value, against which WriteFields later saves a
 * difference. Ids come from one shared counter, which AssignNewId advances and TakeId moves past a
 * number that was read. A single null leader stands in for none, so callers can ask for its name
 * or tooltip without a null check.
 */
#include "source/units/leader.h"

#include <array>
#include <climits>
#include <cstdint>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/common/colourmark.h"
#include "source/common/fieldforms.h"
#include "source/common/fieldreading.h"
#include "source/common/localisedtext.h"
#include "source/game/idcounters.h"
#include "source/game/kovdate.h"
#include "source/units/trait.h"
#include "source/units/unit.h"

namespace {

// Whole experience points above which a leader of the skill rises by one.
constexpr std::array<std::int64_t, 12> kSkillThresholds = {10, 20, 40, 80, 120, 180, 250, 330, 430, 600, 100000000, 10000};
constexpr int kMaxRank = 4;

// Raw thousandths: 1, 0.66, 0.33 and 0.10 for ranks 1 to 4.
constexpr std::array<int, kMaxRank> kRankLearning = {1000, 660, 330, 100};

// By type: land, sea and air, as the files name them.
constexpr std::array<const char*, 3> kTypeNames = {"land", "sea", "air"};

const char* const kRankTitles[3][kMaxRank] = {
    {"LAND_RANK1", "LAND_RANK2", "LAND_RANK3", "LAND_RANK4"},
    {"SEA_RANK1", "SEA_RANK2", "SEA_RANK3", "SEA_RANK4"},
    {"AIR_RANK1", "AIR_RANK2", "AIR_RANK3", "AIR_RANK4"},
};

CFixedPoint Thousandths(int raw)
{
    CFixedPoint value;
    value.SetRaw(raw);
    return value;
}

// Guards the indexes into kSkillThresholds: skills 0 to 11 have an entry, and 12 is past the
// table.
bool HasThreshold(int skill)
{
    return skill >= 0 && skill < static_cast<int>(kSkillThresholds.size());
}

CString Localised(const char* key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
}

} // namespace

void CLeader::WriteFields(CTokenWriter& writer)
{
    writer.WriteInt(kKeywordRank, m_rank);
    if (m_madeInPlay)
        WriteDefinition(writer);
    else if (m_skill != m_startSkill)
        writer.WriteInt(kKeywordSkill, m_skill);
    if (m_experience != m_startExperience)
        writer.WriteFixedPoint(kKeywordExperience, m_experience);
}

// What a history file gives the leaders it holds.
void CLeader::WriteDefinition(CTokenWriter& writer) const
{
    writer.WriteString(kKeywordName, m_name);
    writer.WriteString(kKeywordType, kTypeNames[m_type]);
    writer.WriteInt(kKeywordSkill, m_skill);
    writer.WriteInt(kKeywordMaxSkill, m_maxSkill);
    writer.WriteFixedPoint(kKeywordLoyalty, m_loyalty);
}

void CLeader::ReadField(CTokenReader& reader, int key)
{
    CString text;
    switch (key) {
    case kKeywordAddTrait:
        reader.ReadString(text);
        m_traits.AddTail(GetTraitDataBase().GetTrait(text));
        break;
    case kKeywordCountry:
        m_country = ReadCountryTag(reader);
        break;
    case kKeywordName:
        reader.ReadString(m_name);
        break;
    case kKeywordType:
        ReadType(reader);
        break;
    case kKeywordRank:
        reader.ReadInt(m_rank);
        break;
    case kKeywordSkill: {
        int skill = m_skill;
        reader.ReadInt(skill);
        SetSkill(skill);
        // m_startSkill is -1 until the first skill key; SetSkill has by then made the skill 0 or
        // more, so later keys leave the start alone.
        if (m_startSkill < 0)
            m_startSkill = m_skill;
        break;
    }
    case kKeywordMaxSkill:
        reader.ReadInt(m_maxSkill);
        break;
    case kKeywordExperience:
        reader.ReadFixedPoint(m_experience);
        break;
    case kKeywordLoyalty:
        reader.ReadFixedPoint(m_loyalty);
        break;
    case kKeywordHistory:
        ReadBlockInto(reader, m_history);
        break;
    case kKeywordPicture:
        reader.ReadString(m_picture);
        break;
    default:
        CReferenceObject::ReadField(reader, key);
        RegisterReadId();
        break;
    }
}

void CLeader::ReadType(CTokenReader& reader)
{
    CString value;
    reader.ReadString(value);
    // kLand to kAir serve as indexes into kTypeNames; an unknown name is logged and leaves the
    // type as it was.
    for (int type = kLand; type <= kAir; ++type) {
        if (value == kTypeNames[type]) {
            m_type = type;
            return;
        }
    }
    CLogStream(__FILE__, __LINE__, LOG_ERROR)
        << "unknown leader-type '" << value << "' in file " << reader.GetFileName() << "\n";
}

// A leader id is registered once read, and numbering goes on after it.
void CLeader::RegisterReadId()
{
    const CID id = GetID();
    // A number of INT_MAX or more is left alone, because TakeId keeps number + 1 in an int.
    if (IsRegistered() || id.type != kIdType || id.number >= static_cast<unsigned int>(INT_MAX))
        return;
    TakeId(id.number);
}

void CLeader::TakeId(unsigned int number)
{
    SetID(CID{kIdType, number});
    // Here the counter only moves up: with 5 next, taking 8 makes it 9, and taking 3 after that
    // leaves it at 9.
    if (GetNextLeaderId() <= static_cast<int>(number))
        SetNextLeaderId(static_cast<int>(number) + 1);
}

CString CLeader::GetTooltip() const
{
    CString text = GetStatusText() + " " + kColourNeutral + GetName() + kColourEnd + "\n";
    text += Localised("LEADER_SKILL") + " " + kColourNeutral + CString::FromInt(m_skill) + kColourEnd + "\n";
    text += Localised("LEADER_XP") + " " + kColourNeutral +
            CString::FromFixedPointDecimals(GetExperienceProgress() * CFixedPoint(100), 2) + "%" + kColourEnd + "\n";
    for (const auto* node = m_traits.GetHead(); node; node = node->next)
        text += node->value->GetName() + "\n";
    return text;
}

CFixedPoint CLeader::GetSkillRating() const
{
    return CFixedPoint(m_skill) * CFixedPoint(2);
}

// Worked in thousandths of 64 bits: the top thresholds do not fit a fixed-point value.
CFixedPoint CLeader::GetExperienceProgress() const
{
    if (!HasThreshold(m_skill))
        return CFixedPoint();
    // Raw thousandths over a whole threshold stay thousandths: at skill 0, 5 points are 5000 / 10
    // = 500, or 0.5, which the tooltip shows as 50%.
    return Thousandths(static_cast<int>(m_experience.GetRaw() / kSkillThresholds[m_skill]));
}

void CLeader::AddExperience(CFixedPoint amount)
{
    if (m_skill >= static_cast<int>(kSkillThresholds.size()))
        return;
    const CFixedPoint distance(m_maxSkill - m_skill);
    // Skill 1 with a maximum of 5 gives 1 + 0.2 x 16 = 4.2, which rank 3 cuts to about 1.39. At
    // the maximum itself the distance is 0 and the factor 1 / 3, before the rank.
    CFixedPoint factor = CFixedPoint(1) + Thousandths(200) * distance * distance;
    if (m_skill >= m_maxSkill)
        factor = factor / CFixedPoint(3);
    if (m_rank >= 1 && m_rank <= kMaxRank)
        factor = factor * Thousandths(kRankLearning[m_rank - 1]);
    m_experience += amount * factor;
    // Experience is a running total that a new level does not reset. It must exceed the threshold:
    // at skill 0, 10.000 is not enough and 10.001 is. The product needs 64 bits, as 100000000 x
    // 1000 does not fit an int. One call adds at most one level, however large the gain.
    if (HasThreshold(m_skill) && m_experience.GetRaw() > kSkillThresholds[m_skill] * CFixedPoint::GetScale())
        ++m_skill;
}

CKovDate CLeader::GetPromotionDate() const
{
    return m_history.GetFirstDateOf(kKeywordRank);
}

void CLeader::ResetToStart()
{
    m_rank = 0;
    // A leader for whom no skill was read has no start value, so the present skill stays.
    if (m_startSkill >= 0)
        m_skill = m_startSkill;
    m_experience = m_startExperience < CFixedPoint() ? CFixedPoint() : m_startExperience;
}

void CLeader::AssignNewId()
{
    const int number = GetNextLeaderId();
    SetNextLeaderId(number + 1);
    SetID(CID{kIdType, static_cast<unsigned int>(number)});
}

void CLeader::UnassignFromUnit(CUnit* unit)
{
    // The comparison keeps a unit that the leader already holds from being handed the null leader.
    // m_unit is set last, so the new binding stands whatever the old unit's SetLeader does.
    if (m_unit && m_unit != unit)
        m_unit->SetLeader(GetNullLeader());
    m_unit = unit;
}

CString CLeader::GetStatusText() const
{
    // These checks keep both indexes inside kRankTitles: type 1 with rank 2 reads SEA_RANK2, while
    // rank 0 counts as inactive.
    if (m_type < kLand || m_type > kAir || m_rank < 1 || m_rank > kMaxRank)
        return Localised("INACTIVE");
    return Localised(kRankTitles[m_type][m_rank - 1]);
}

CString CNullLeader::GetName() const
{
    return Localised("NO_LEADER");
}

CLeader* GetNullLeader()
{
    // One object, made on the first call and shared by all callers, who must not delete it.
    static CNullLeader nullLeader;
    return &nullLeader;
}

CLeader* FindLeader(unsigned int id)
{
    return dynamic_cast<CLeader*>(LookupPersistentObject(CID{CLeader::kIdType, id}));
}

int GetNextLeaderId()
{
    return GetNextId(kLeaderIds);
}

void SetNextLeaderId(int next)
{
    SetNextId(kLeaderIds, next);
}
