#pragma once

#include <memory>
#include <vector>

#include "morvanelib/net/command.h"
#include "source/game/kovdate.h"

class CString;
struct CCommandSender;

// Commands that a scenario file dates, in their written form:
// "1936.3.1 = { rename_unit = { ... } }". Each is posted when the game
// reaches its date, by the machine that may send it.
class CCommandSchedule
{
public:
    // Reads the file; unknown commands and dates are logged with file and
    // line and passed over. False when the file cannot be opened.
    bool Load(const CString& path);
    // The commands due by the date that the sender may send, in file order;
    // they leave the schedule. Those of other machines just leave it.
    std::vector<std::unique_ptr<CCommand>> TakeDue(const CKovDate& date, const CCommandSender& sender);
    // The commands due by the date leave unsent: a game saved at that hour
    // has run them.
    void PassOver(const CKovDate& date);
    bool IsEmpty() const { return m_entries.empty(); }
    int GetCount() const { return static_cast<int>(m_entries.size()); }

private:
    struct CEntry
    {
        CKovDate date;
        std::unique_ptr<CCommand> command;
    };
    std::vector<CEntry> m_entries;
};
