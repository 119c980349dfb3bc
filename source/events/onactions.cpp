/*
 * Keeps the lists of events that scripts attach to named hooks and fires one when game code runs a
 * hook. Load reads the hooks in file order into lists the table owns; RunOnAction finds a list by
 * name and tries its events in turn until one can fire. A hook without a list does nothing.
 */
#include "source/events/onactions.h"

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/lexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"
#include "source/events/event.h"
#include "source/events/eventfiring.h"
#include "source/script/eventscope.h"

namespace
{

std::unique_ptr<COnActionTable> g_onActions;

// The pairs weight = event id up to the block's "}".
void ReadEntries(CTokenReader& reader, COnActionList& list)
{
    CLexer& lexer = *reader.GetLexer();
    for (;;) {
        // Only a look ahead, so that a token which starts an entry is still there for NextKey.
        lexer.Peek();
        const int type = lexer.GetToken().type;
        if (type == kTokenEnd)
            return;
        if (type == kTokenCloseBrace) {
            // Takes the brace too, so the caller's next read starts at the following hook.
            lexer.NextToken();
            return;
        }
        reader.NextKey();
        if (reader.GetValue().type == kTokenOpenBrace) {
            LogDataError(reader, CString("'") + reader.GetKey().text + "' wants an event id, not a block");
            reader.SkipValue();
            continue;
        }
        list.entries.AddTail(COnActionEntry{reader.GetKey().GetInt(), reader.GetValue().GetInt()});
    }
}

} // namespace

COnActionTable::~COnActionTable()
{
    Clear();
}

void COnActionTable::Clear()
{
    // The nodes hold plain pointers to lists made with new, so each list is freed before its node
    // goes.
    for (const auto* node = m_lists.GetHead(); node; node = node->next)
        delete node->value;
    m_lists.RemoveAll();
}

void COnActionTable::Load(CTokenReader& reader)
{
    Clear();
    while (NextBlockEntry(reader)) {
        auto* list = new COnActionList{reader.GetKey().text, {}};
        m_lists.AddTail(list);
        ReadEntries(reader, *list);
    }
    int number = 0;
    for (const auto* node = m_lists.GetHead(); node; node = node->next, ++number)
        CLogStream("onaction", __LINE__, LOG_SETUP) << "ActionList #" << number << " tag = " << node->value->name
                                                    << " entries = " << node->value->entries.GetSize() << "\n";
}

const COnActionList* COnActionTable::Find(const CString& name) const
{
    // The search runs to the end instead of stopping at a match, so that the last list of a name
    // wins.
    const COnActionList* found = nullptr;
    for (const auto* node = m_lists.GetHead(); node; node = node->next) {
        if (node->value->name == name)
            found = node->value;
    }
    return found;
}

COnActionTable& GetOnActions()
{
    if (!g_onActions)
        g_onActions = std::make_unique<COnActionTable>();
    return *g_onActions;
}

void DestroyOnActions()
{
    g_onActions.reset();
}

void LoadOnActions(CTokenReader& reader)
{
    GetOnActions().Load(reader);
}

void RunOnAction(const CString& name, const CEventScope& scope)
{
    const COnActionList* list = GetOnActions().Find(name);
    if (list == nullptr)
        return;
    CEventScope tested(scope);
    tested.MakeOwnOrigin();
    for (const auto* node = list->entries.GetHead(); node; node = node->next) {
        CEvent* event = LookupEvent(node->value.eventId);
        // An id without an event is passed over like a failed trigger; the weight plays no part.
        if (event != nullptr && event->CheckTrigger(tested)) {
            FireEvent(*event, tested);
            return;
        }
    }
}
