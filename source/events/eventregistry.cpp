/*
 * Reads the event files and holds the events for the rest of the game. LoadEvents goes through the
 * files in turn, and each event block becomes an object that the registry owns, followed by a
 * check that only reports. The candidate lists point at those same events without owning them.
 * They have to be sized with ClearCandidates before AddCandidate may fill them.
 */
#include "source/events/eventregistry.h"

#include <memory>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/lexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"
#include "source/config/directorysettings.h"
#include "source/events/event.h"

namespace
{

std::unique_ptr<CEventRegistry> g_registry;

// The caller passes its own __LINE__, so the log names the place of the report and not this
// helper.
CLogStream LogError(int line)
{
    return CLogStream("eventmanager", line, LOG_ERROR);
}

void CheckEvent(const CEvent& event, const CString& path)
{
    if (event.GetTitle().IsEmpty())
        LogError(__LINE__) << "Event #" << event.GetEventId() << " is missing a title in " << path << "\n";
    if (event.GetDescription().IsEmpty())
        LogError(__LINE__) << "Event #" << event.GetEventId() << " is missing a desc in " << path << "\n";
    if (event.GetOptionCount() == 0)
        LogError(__LINE__) << "Event #" << event.GetEventId() << " has no options in " << path << "\n";
}

// The file's "country_event" blocks; other entries are reported and passed
// over whole.
void LoadEventFile(const CString& path)
{
    std::unique_ptr<CTokenReader> reader = OpenDataFile(path);
    CLexer& lexer = *reader->GetLexer();
    int count = 0;
    for (;;) {
        // Only looks at the token, so that NextKey below still takes it as the key.
        lexer.Peek();
        const int type = lexer.GetToken().type;
        if (type == kTokenEnd)
            break;
        reader->NextKey();
        if (type == kKeywordCountryEvent && ExpectBlock(*reader)) {
            auto* event = new CEvent;
            // The registry owns the event before its fields are read, so nothing here has to
            // delete it.
            GetEventRegistry().Add(event);
            reader->ReadObject(event);
            ++count;
            // Runs after the whole block is read, as title, description and options may come in
            // any order. An event that fails stays registered.
            CheckEvent(*event, path);
        } else if (type != kKeywordCountryEvent) {
            LogError(__LINE__) << "Corrupt Event Table Entry - " << reader->GetKey().text << " in " << path << "\n";
            reader->SkipValue();
        }
    }
    CLogStream("eventmanager", __LINE__, LOG_SETUP) << "Events loaded " << path << "' #" << count << "\n";
}

} // namespace

CEventRegistry::~CEventRegistry()
{
    // Deletes through the owning list alone; the candidate lists may hold the same event for
    // several countries.
    for (const auto* node = m_events.GetHead(); node; node = node->next)
        delete node->value;
}

const CList<CEvent*>& CEventRegistry::GetCandidates(int countryIndex) const
{
    // Shared by all calls, so that a reference can be returned for an index without a list, as
    // before the first ClearCandidates.
    static const CList<CEvent*> none;
    return countryIndex >= 0 && countryIndex < m_candidates.GetSize() ? *m_candidates.GetAt(countryIndex) : none;
}

void CEventRegistry::ClearCandidates(int countryCount)
{
    // Frees the old lists, so a reference from GetCandidates must not be kept across this call.
    m_candidates.RemoveAll();
    for (int index = 0; index < countryCount; ++index)
        m_candidates.Add(std::make_unique<CList<CEvent*>>());
}

void CEventRegistry::AddCandidate(int countryIndex, CEvent* event)
{
    m_candidates.GetAt(countryIndex)->AddTail(event);
}

CEventRegistry& GetEventRegistry()
{
    if (!g_registry)
        g_registry = std::make_unique<CEventRegistry>();
    return *g_registry;
}

void DestroyEventRegistry()
{
    // References handed out earlier are dead after this; a later GetEventRegistry starts with an
    // empty registry.
    g_registry.reset();
}

void LoadEvents()
{
    const CList<CString> paths = GetDirectorySettings()->ListFilesBaseFirst(kFolderEvents, "", ".txt");
    for (const auto* node = paths.GetHead(); node; node = node->next)
        LoadEventFile(node->value);
}
