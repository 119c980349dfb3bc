/*
 * Loads decision scripts into two parallel stores, one per kind, and turns a request to take a
 * decision into a session command. Each store pairs a hash table for lookup by key with a list
 * that owns the objects, and the block reader adds every new decision to both. Loading empties
 * both stores first, so decision pointers obtained earlier are dead after a reload. The posted
 * command is given the key and the scope, not the pointer.
 */
#include "source/events/decisiondatabase.h"

#include <memory>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/net/session.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/lexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/app/kovidler.h"
#include "source/common/datafile.h"
#include "source/config/directorysettings.h"
#include "source/events/executedecisioncommand.h"

namespace
{

constexpr unsigned int kDecisionBuckets = 511;

std::unique_ptr<CDecisionDataBase> g_database;

// One "political_decisions" or "diplomatic_decisions" block: each entry
// becomes a decision of the block's kind.
class CDecisionBlock : public CPersistent
{
public:
    CDecisionBlock(CDecisionDataBase::CTable& table, CList<CDecision*>& list) : m_table(table), m_list(list) {}

    void ReadField(CTokenReader& reader, int) override
    {
        // An entry whose value is no block makes no decision and is left out of the count.
        if (!ExpectBlock(reader))
            return;
        auto* decision = new CDecision(CString(reader.GetKey().text));
        // The list owns the decision; the table merely points to it. Inserting before the body is
        // read works because the key it is filed under was already set by the constructor. With a
        // duplicate key both decisions stay in the list and both are counted.
        m_list.AddTail(decision);
        m_table.Insert(decision);
        reader.ReadObject(decision);
        ++m_count;
    }

    int GetCount() const { return m_count; }

private:
    CDecisionDataBase::CTable& m_table;
    CList<CDecision*>& m_list;
    int m_count = 0;
};

} // namespace

CDecisionDataBase::CDecisionDataBase() : m_diplomatic(kDecisionBuckets), m_political(kDecisionBuckets)
{
}

CDecisionDataBase::~CDecisionDataBase()
{
    Clear();
}

void CDecisionDataBase::Clear()
{
    // The tables point at decisions the lists own, so they are emptied before the lists delete
    // them.
    m_diplomatic.RemoveAll();
    m_political.RemoveAll();
    m_diplomaticList.DeleteAll();
    m_politicalList.DeleteAll();
}

void CDecisionDataBase::Load()
{
    Clear();
    const CList<CString> paths = GetDirectorySettings()->ListFilesBaseFirst(kFolderDecisions, "", ".txt");
    for (const auto* node = paths.GetHead(); node; node = node->next)
        LoadFile(node->value);
}

// A stray "}" at the top level ends the file without a message; a key other
// than the two blocks ends it with one. The decisions read before stay.
void CDecisionDataBase::LoadFile(const CString& path)
{
    std::unique_ptr<CTokenReader> reader = OpenDataFile(path);
    CLexer& lexer = *reader->GetLexer();
    int count = 0;
    for (lexer.Peek(); lexer.GetToken().type != kTokenEnd && lexer.GetToken().type != kTokenCloseBrace; lexer.Peek()) {
        reader->NextKey();
        const int key = reader->GetKey().type;
        if (key != kKeywordPoliticalDecisions && key != kKeywordDiplomaticDecisions) {
            CLogStream("decision", __LINE__, LOG_ERROR) << "Corrupt Decision Table Entry - " << reader->GetKey().text
                                                        << " in " << path << "\n";
            break;
        }
        if (!ExpectBlock(*reader))
            continue;
        const bool political = key == kKeywordPoliticalDecisions;
        CDecisionBlock block(political ? m_political : m_diplomatic, political ? m_politicalList : m_diplomaticList);
        reader->ReadObject(&block);
        // A file may hold several blocks of either kind; their counts add up to the one total
        // logged below.
        count += block.GetCount();
    }
    CLogStream("decision", __LINE__, LOG_SETUP) << "Decisions loaded " << path << "' #" << count << "\n";
}

void CDecisionDataBase::PostExecuteDecision(const CDecision* decision, const CEventScope& scope) const
{
    const CKovIdler* idler = GetCurrentIdler();
    // The request is dropped silently when there is no decision, idler or session.
    if (decision == nullptr || idler == nullptr || idler->GetSession() == nullptr)
        return;
    idler->GetSession()->PostCommand(new CExecuteDecisionCommand(decision->GetKey(), scope));
}

CDecisionDataBase& GetDecisionDataBase()
{
    // After DestroyDecisionDataBase the next call builds a new, empty database, and references
    // kept from before it dangle.
    if (!g_database)
        g_database = std::make_unique<CDecisionDataBase>();
    return *g_database;
}

void DestroyDecisionDataBase()
{
    g_database.reset();
}
