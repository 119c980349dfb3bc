/*
 * Reads the mission files into one list and a table for lookup by name. The list starts with the
 * shared null mission, which the database does not own; clearing and destruction therefore take it
 * off the head before deleting the rest.
 */
#include "source/events/missiondatabase.h"

#include <memory>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"
#include "source/config/directorysettings.h"

namespace
{

constexpr unsigned int kMissionBuckets = 511;

std::unique_ptr<CMissionDataBase> g_database;

} // namespace

CMissionDataBase::CMissionDataBase() : m_table(kMissionBuckets)
{
    Clear();
}

CMissionDataBase::~CMissionDataBase()
{
    // The table takes its keys from the missions themselves, so it is emptied while they still
    // exist.
    m_table.RemoveAll();
    m_missions.RemoveHead();
    m_missions.DeleteAll();
}

void CMissionDataBase::Clear()
{
    m_table.RemoveAll();
    // The list is empty only when the constructor calls; later its head is the null mission.
    if (!m_missions.IsEmpty())
        m_missions.RemoveHead();
    m_missions.DeleteAll();
    m_missions.AddTail(GetNullMission());
    m_table.Insert(GetNullMission());
}

void CMissionDataBase::Load()
{
    Clear();
    const CList<CString> paths = GetDirectorySettings()->ListFiles(kFolderMissions, "", ".txt");
    for (const auto* node = paths.GetHead(); node; node = node->next)
        LoadFile(node->value);
}

void CMissionDataBase::LoadFile(const CString& path)
{
    std::unique_ptr<CTokenReader> reader = OpenDataFile(path);
    int count = 0;
    while (NextBlockEntry(*reader)) {
        auto* mission = new CMission(CString(reader->GetKey().text));
        m_missions.AddTail(mission);
        // Entered before its body is read, since the name is all the table needs.
        m_table.Insert(mission);
        reader->ReadObject(mission);
        ++count;
    }
    CLogStream("mission", __LINE__, LOG_SETUP) << "Missions loaded " << path << "' #" << count << "\n";
}

CMissionDataBase& GetMissionDataBase()
{
    if (!g_database)
        g_database = std::make_unique<CMissionDataBase>();
    return *g_database;
}

void DestroyMissionDataBase()
{
    g_database.reset();
}
