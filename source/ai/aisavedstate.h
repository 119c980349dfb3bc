#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "morvanelib/tokens/persistent.h"
#include "source/ai/aisavedagent.h"
#include "source/country/countrytag.h"

class CDiplomaticAction;
class CSubUnitDefinition;

// The longest countdown a minister draws: the widest spread after a tick,
// 17, plus 9.
constexpr int kLongestMinisterCountdown = 26;

// The research minister's weights: one per technology folder and one more.
std::size_t GetFolderWeightCount();

// What one minister's later decisions depend on. Fields a minister does not
// have stay at their defaults; absent keys read as a minister that has not
// drawn its first countdown nor called its script yet.
class CSavedMinister : public CPersistent
{
public:
    explicit CSavedMinister(const CCountryTag& country);
    ~CSavedMinister() override;

    void WriteFields(CTokenWriter& writer) override;
    // Values out of bounds, a war target that is no other country and folder
    // weights that do not fit the technology folders refuse the save.
    void ReadField(CTokenReader& reader, int key) override;

    bool present = false;
    // 0 until the first countdown is drawn.
    int countdown = 0;
    // The day of the month (from 0) of the last script call, -1 for none.
    int lastDay = -1;
    // The foreign minister's held proposal and war target.
    std::unique_ptr<CDiplomaticAction> proposal;
    float proposalScore = 0.0f;
    CCountryTag warTarget;
    float warTargetScore = 0.0f;
    // The research minister's weights, one per technology folder and one
    // more; empty until first worked out.
    std::vector<float> folderWeights;

private:
    void ReadProposal(CTokenReader& reader, std::unique_ptr<CDiplomaticAction> action);
    void ReadFolderWeight(CTokenReader& reader);

    CCountryTag m_country;
};

// A sub-unit type the AI asked for, as saved.
struct CSavedSubUnitRequest
{
    const CSubUnitDefinition* type;
    int priority;
};

// What a country AI's later decisions depend on beyond the game itself: its
// ministers' countdowns, days and held choices and its sub-unit requests,
// saved so that a loaded game's AI goes on as the saved one would. A save
// without it loads with ministers that start afresh.
class CSavedAIState : public CPersistent
{
public:
    // The ministers by office: foreign, production, espionage, research,
    // politics.
    static constexpr int kOffices = 5;

    explicit CSavedAIState(const CCountryTag& country);

    void WriteFields(CTokenWriter& writer) override;
    // A request naming no sub-unit type refuses the save.
    void ReadField(CTokenReader& reader, int key) override;

    CSavedMinister& GetMinister(int office) { return *m_ministers[static_cast<std::size_t>(office)]; }
    const CSavedMinister& GetMinister(int office) const { return *m_ministers[static_cast<std::size_t>(office)]; }
    std::vector<CSavedSubUnitRequest>& GetRequests() { return m_requests; }
    const std::vector<CSavedSubUnitRequest>& GetRequests() const { return m_requests; }
    // The AI's work of the saved hour had not run yet.
    void SetQueued(bool queued) { m_queued = queued; }
    bool IsQueued() const { return m_queued; }
    // The jobs that wait for a first run: leaders handed out once, and the
    // theatres' stances settled.
    bool leadersAssigned = false;
    bool stancesSettled = false;
    // 0 before the AI's first hour, 1 after it, 2 while the initial set-up
    // waits.
    int started = 0;
    // The unit agents, each parent before its children.
    std::vector<std::unique_ptr<CSavedAgent>> agents;
    // The AI's marks of the country's units, seven numbers a unit: its
    // identity (type, number), reserve, garrison, assigned, and the bits of
    // its two values.
    std::vector<int> unitMarks;

private:
    void ReadRequest(CTokenReader& reader);

    std::vector<std::unique_ptr<CSavedMinister>> m_ministers;
    std::vector<CSavedSubUnitRequest> m_requests;
    bool m_queued = false;
};
