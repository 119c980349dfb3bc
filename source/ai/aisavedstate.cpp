/*
 * Turns the state a country AI needs to go on after a load into save keys and back. WriteFields
 * leaves out values still at their defaults and ReadField fills the same fields key by key, so
 * reading expects a newly built object: agents, requests and folder weights are appended to what
 * is there. Each minister is a block of its own under its office's key. A number out of range or a
 * name that finds nothing goes to RejectValue.
 */
#include "source/ai/aisavedstate.h"

#include <bit>
#include <cmath>

#include "morvanelib/core/array.h"
#include "morvanelib/tokens/blockvalue.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/common/datafile.h"
#include "source/common/fieldforms.h"
#include "source/common/fieldreading.h"
#include "source/diplomacy/diplomaticaction.h"
#include "source/economy/technology.h"
#include "source/units/subunitdatabase.h"
#include "source/units/subunitdefinition.h"

// An older save, which lacks these keys, reads as before.
namespace
{

// Indexed by office number, the same index GetMinister takes, so the order must match the offices
// listed in the header.
constexpr int kOfficeKeys[CSavedAIState::kOffices] = {kKeywordForeign, kKeywordProduction, kKeywordEspionage,
                                                      kKeywordTech, kKeywordPolitics};

// Days of the month count from 0.
constexpr int kLastDayOfMonth = 30;

// Scores and weights are kept as their bits: a decimal text would round
// them, and the scripts compare them exactly.
void WriteFloatBits(CTokenWriter& writer, int key, float value)
{
    writer.WriteUnsigned(key, std::bit_cast<unsigned int>(value));
}

// The value is changed only on success. 0.5 is saved as 1056964608 and comes back exactly;
// 2139095040 is the pattern of infinity and is refused.
bool ReadFloatBits(CTokenReader& reader, float& value)
{
    unsigned int bits = 0;
    reader.ReadUnsigned(bits);
    const float read = std::bit_cast<float>(bits);
    // A NaN has to stop here, because the range test in ReadFolderWeight would let it pass: both
    // of its comparisons are false for a NaN.
    if (!std::isfinite(read))
        return false;
    value = read;
    return true;
}

// A whole number within the bounds, or false.
bool ReadBounded(CTokenReader& reader, int low, int high, int& value)
{
    unsigned int read = 0;
    reader.ReadUnsigned(read);
    // Both bounds must be 0 or more, since the casts would turn a negative one into a huge number.
    // With 1 to 26, a read 0 or 27 returns false and value keeps what it had.
    if (read < static_cast<unsigned int>(low) || read > static_cast<unsigned int>(high))
        return false;
    value = static_cast<int>(read);
    return true;
}

} // namespace

std::size_t GetFolderWeightCount()
{
    return static_cast<std::size_t>(GetTechnologyDataBase().GetNumberOfFolders()) + 1;
}

CSavedMinister::CSavedMinister(const CCountryTag& country) : m_country(country)
{
}

// Defined here, where CDiplomaticAction is a complete type; the header only declares it, and the
// unique_ptr needs the whole type to delete a proposal.
CSavedMinister::~CSavedMinister() = default;

void CSavedMinister::WriteFields(CTokenWriter& writer)
{
    if (countdown > 0)
        writer.WriteUnsigned(kKeywordCountdown, static_cast<unsigned int>(countdown));
    // Day 0 is a real day, so only the -1 for no call is left out.
    if (lastDay >= 0)
        writer.WriteUnsigned(kKeywordLastDay, static_cast<unsigned int>(lastDay));
    // The action's type token serves as the key, which lets ReadField make the right class before
    // it reads the block.
    if (proposal != nullptr)
        writer.WriteObject(proposal->GetTypeToken(), *proposal);
    if (proposalScore != 0.0f)
        WriteFloatBits(writer, kKeywordProposalScore, proposalScore);
    if (warTarget.GetIndex() != 0)
        writer.WriteString(kKeywordWarTarget, warTarget.GetString());
    if (warTargetScore != 0.0f)
        WriteFloatBits(writer, kKeywordWarTargetScore, warTargetScore);
    // Zero weights are written as well: a weight belongs to a folder only by its position, so
    // leaving one out would shift the rest.
    for (float weight : folderWeights)
        WriteFloatBits(writer, kKeywordFolderWeight, weight);
}

void CSavedMinister::ReadField(CTokenReader& reader, int key)
{
    // A key that makes an action is a proposal; only when this gives null are the fixed keys below
    // compared.
    if (std::unique_ptr<CDiplomaticAction> action = CreateDiplomaticAction(key)) {
        ReadProposal(reader, std::move(action));
        return;
    }
    if (key == kKeywordCountdown) {
        if (!ReadBounded(reader, 1, kLongestMinisterCountdown, countdown))
            RejectValue(reader, "a minister's countdown beyond its longest");
    } else if (key == kKeywordLastDay) {
        if (!ReadBounded(reader, 0, kLastDayOfMonth, lastDay))
            RejectValue(reader, "no day of the month for a minister's last call");
    } else if (key == kKeywordProposalScore || key == kKeywordWarTargetScore) {
        if (!ReadFloatBits(reader, key == kKeywordProposalScore ? proposalScore : warTargetScore))
            RejectValue(reader, "no finite score for the foreign minister");
    } else if (key == kKeywordWarTarget) {
        CString letters;
        reader.ReadString(letters);
        warTarget = LookupCountryTag(letters);
        if (warTarget.GetIndex() == 0 || warTarget == m_country)
            RejectValue(reader, "no other country as the foreign minister's war target: " + letters);
    } else if (key == kKeywordFolderWeight) {
        ReadFolderWeight(reader);
    } else {
        CPersistent::ReadField(reader, key);
    }
}

// Held as read: the AI posts no action that its country would not send.
void CSavedMinister::ReadProposal(CTokenReader& reader, std::unique_ptr<CDiplomaticAction> action)
{
    // Unless ReadBlockInto succeeds, the old proposal stays and the new action is destroyed on
    // return.
    if (ReadBlockInto(reader, *action))
        proposal = std::move(action);
}

// One weight per technology folder and one more, each a share within 0..1.
void CSavedMinister::ReadFolderWeight(CTokenReader& reader)
{
    float weight = 0.0f;
    // The order matters: weight is tested only after a finite value was read. With 4 folders, 5
    // weights fit and a sixth is refused.
    if (!ReadFloatBits(reader, weight) || weight < 0.0f || weight > 1.0f || folderWeights.size() >= GetFolderWeightCount())
        RejectValue(reader, "a research folder weight out of bounds");
    else
        folderWeights.push_back(weight);
}

CSavedAIState::CSavedAIState(const CCountryTag& country)
{
    m_ministers.reserve(kOffices);
    for (int office = 0; office < kOffices; ++office)
        m_ministers.push_back(std::make_unique<CSavedMinister>(country));
}

void CSavedAIState::WriteFields(CTokenWriter& writer)
{
    for (int office = 0; office < kOffices; ++office) {
        if (GetMinister(office).present)
            writer.WriteObject(kOfficeKeys[office], GetMinister(office));
    }
    for (const CSavedSubUnitRequest& request : m_requests) {
        writer.WriteKey(kKeywordRequest);
        writer.BeginBlock();
        writer.WriteString(kKeywordType, request.type->GetKey());
        writer.WriteInt(kKeywordPriority, request.priority);
        writer.EndBlock();
        writer.WriteTokenId(kTokenLineBreak);
    }
    if (m_queued)
        writer.WriteKeyword(kKeywordQueued, kKeywordYes);
    if (leadersAssigned)
        writer.WriteKeyword(kKeywordLeaders, kKeywordYes);
    if (stancesSettled)
        writer.WriteKeyword(kKeywordStance, kKeywordYes);
    if (started > 0)
        writer.WriteInt(kKeywordStarted, started);
    for (const std::unique_ptr<CSavedAgent>& agent : agents)
        writer.WriteObject(kKeywordUnit, *agent);
    if (!unitMarks.empty()) {
        CArray<int> marks;
        for (int value : unitMarks)
            marks.Add(value);
        writer.WriteIntVector(kKeywordFlags, marks);
    }
}

void CSavedAIState::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordRequest) {
        ReadRequest(reader);
        return;
    }
    if (key == kKeywordQueued) {
        m_queued = ReadFlag(reader);
        return;
    }
    if (key == kKeywordStarted) {
        if (!ReadBounded(reader, 0, 2, started))
            RejectValue(reader, "no stage of the AI's start");
        return;
    }
    if (key == kKeywordUnit) {
        auto agent = std::make_unique<CSavedAgent>();
        // Agents are appended in file order, which is the order WriteFields went through them, so
        // parents still come before their children.
        if (ReadBlockInto(reader, *agent))
            agents.push_back(std::move(agent));
        return;
    }
    if (key == kKeywordFlags) {
        CArray<int> marks;
        reader.ReadIntVectorAppend(marks);
        unitMarks.assign(marks.begin(), marks.end());
        return;
    }
    if (key == kKeywordLeaders || key == kKeywordStance) {
        (key == kKeywordLeaders ? leadersAssigned : stancesSettled) = ReadFlag(reader);
        return;
    }
    for (int office = 0; office < kOffices; ++office) {
        if (key == kOfficeKeys[office]) {
            // The flag follows the outcome of the read: a value that could not be read as a block
            // leaves the minister absent.
            GetMinister(office).present = ReadBlockInto(reader, GetMinister(office));
            return;
        }
    }
    CPersistent::ReadField(reader, key);
}

void CSavedAIState::ReadRequest(CTokenReader& reader)
{
    CString type;
    int priority = 0;
    ReadEachField(reader, [&](CTokenReader& field, int fieldKey) {
        if (fieldKey == kKeywordType)
            field.ReadString(type);
        else if (fieldKey == kKeywordPriority)
            field.ReadInt(priority);
        else
            field.SkipValue();
    });
    // Looked up after the whole block, so type and priority may come in either order, and a
    // missing priority counts as 0. The request keeps a pointer to the database's definition and
    // does not own it.
    if (const CSubUnitDefinition* definition = GetSubUnitDataBase().GetSubUnit(type))
        m_requests.push_back({definition, priority});
    else
        RejectValue(reader, "no sub-unit type " + type + " for an AI request");
}
