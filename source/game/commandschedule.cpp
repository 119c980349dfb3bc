/*
 * Turns a scenario file of dated blocks into a list of commands sorted by date, which is then
 * consumed from the front. The sort has to come before TakeDue or PassOver, since both stop at the
 * first entry later than the given date. Each entry owns its command until TakeDue moves it to the
 * caller or the entry is erased.
 */
#include "source/game/commandschedule.h"

#include <algorithm>

#include "morvanelib/core/exception.h"
#include "morvanelib/net/commandregistry.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"

namespace
{

// The commands of one date's block, each made by its type keyword.
class CDayCommands : public CPersistent
{
public:
    explicit CDayCommands(std::vector<std::unique_ptr<CCommand>>& commands) : m_commands(commands) {}

    void ReadField(CTokenReader& reader, int key) override
    {
        std::unique_ptr<CCommand> command = CreateCommandByType(reader, key);
        if (!command) {
            RejectValue(reader, "no command " + CString(reader.GetKey().text));
            return;
        }
        ReadDataBlock(reader, *command);
        m_commands.push_back(std::move(command));
    }

private:
    std::vector<std::unique_ptr<CCommand>>& m_commands;
};

} // namespace

bool CCommandSchedule::Load(const CString& path)
{
    std::unique_ptr<CTokenReader> reader;
    try {
        reader = OpenDataFile(path);
    } catch (const CException&) {
        return false;
    }
    while (NextBlockEntry(*reader)) {
        const CString text = CString(reader->GetKey().text);
        const CKovDate date(text);
        // The date must print back as the text plus hour 0: "1936.3.1" has to give "1936.3.1.0",
        // or the block is passed over.
        if (!(date.ToString() == text + ".0")) {
            RejectValue(*reader, "no date " + text);
            continue;
        }
        std::vector<std::unique_ptr<CCommand>> commands;
        CDayCommands day(commands);
        ReadDataBlock(*reader, day);
        for (auto& command : commands)
            m_entries.push_back({date, std::move(command)});
    }
    // Stable, so commands of one date keep their file order.
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const CEntry& a, const CEntry& b) { return a.date < b.date; });
    return true;
}

std::vector<std::unique_ptr<CCommand>> CCommandSchedule::TakeDue(const CKovDate& date, const CCommandSender& sender)
{
    std::vector<std::unique_ptr<CCommand>> due;
    auto entry = m_entries.begin();
    for (; entry != m_entries.end() && !(date < entry->date); ++entry) {
        // A command the sender may not send stays in its entry and is destroyed by the erase
        // below.
        if (entry->command->IsAllowedFrom(sender))
            due.push_back(std::move(entry->command));
    }
    m_entries.erase(m_entries.begin(), entry);
    return due;
}

void CCommandSchedule::PassOver(const CKovDate& date)
{
    m_entries.erase(m_entries.begin(), std::find_if(m_entries.begin(), m_entries.end(),
                                                    [&](const CEntry& entry) { return date < entry.date; }));
}
