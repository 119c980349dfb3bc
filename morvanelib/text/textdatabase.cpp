/*
 * Holds the program's localised texts by key and hands them out as texts ready for variables.
 * CreateTextDatabase parses a buffer into a table, loads the table into a new database and
 * installs that in place of the old one. GetText then looks keys up, adding an entry for an
 * unknown one so that the key itself is shown. Texts point to entries inside the database, so
 * replacing it invalidates those handed out before.
 */
#include "morvanelib/text/textdatabase.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/discfile.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/text/texttable.h"

#include <cstring>
#include <memory>
#include <string>

namespace
{
constexpr int kKeyBuckets = 511;

// A text is resolved into a buffer of this many bytes, the terminating NUL
// included; a longer text is cut.
constexpr int kTextBufferSize = 2048;

std::unique_ptr<CTextDatabase> g_textDatabase;

// "\n" (a backslash and the letter n) becomes a line feed; every other byte
// is copied as it is.
CString ResolveEscapes(const CString& text, bool& cut)
{
    std::string resolved;
    const int length = text.GetLength();
    for (int i = 0; i < length; ++i)
    {
        // Checked before a byte is added, so a text that resolves to exactly 2047 bytes is
        // complete and not reported as cut.
        if (static_cast<int>(resolved.size()) == kTextBufferSize - 1)
        {
            cut = true;
            break;
        }
        const bool lineFeed = text.GetAt(i) == '\\' && text.GetAt(i + 1) == 'n';
        resolved += lineFeed ? '\n' : text.GetAt(i);
        // Skips the letter n as well: the four bytes a, backslash, n, b become three.
        i += lineFeed ? 1 : 0;
    }
    return CString(resolved.data(), static_cast<int>(resolved.size()));
}

bool EndsWith(const CString& text, const char* suffix)
{
    const CString ending(suffix);
    const int length = text.GetLength();
    // The length test comes first, so that the start of the part compared cannot be negative. For
    // "menu.gui" and ".gui" it is 8 - 4 = 4.
    return length >= ending.GetLength() && text.Mid(length - ending.GetLength(), length) == ending;
}

// Missing keys are reported only while interface layouts, source files or
// data texts are being read, where they point to a fault worth fixing.
bool IsReportedFile(const CString& fileName)
{
    return EndsWith(fileName, ".gui") || EndsWith(fileName, ".cpp") || EndsWith(fileName, ".txt");
}
} // namespace

CTextDatabase::CTextDatabase()
    : m_emptyTemplate(this, CString()), m_defaultEntry(this), m_keys(kKeyBuckets)
{
}

CTextDatabase::~CTextDatabase() = default;

// Column 0 of a row is the key and column 1 its text. Rows whose key begins with "#" are skipped
// as comments.
void CTextDatabase::Load(const CTextTable& table, int language)
{
    CLogStream(__FILE__, __LINE__, LOG_TEXT_WARNINGS)
        << "Text-log for language: " << GetLanguageName(language) << "\n\n";
    for (int row = 0; row < table.GetRowCount(); ++row)
    {
        const CString& key = table.GetCell(0, row);
        if (!key.IsEmpty() && key.GetAt(0) == '#')
            continue;
        CTextEntry& entry = FindOrAdd(key);
        // The first row of a key wins; a repeated one is logged and leaves the entry as it is.
        if (entry.GetHighestLanguage() > 0)
        {
            CLogStream(__FILE__, __LINE__, LOG_TEXT_WARNINGS) << "Duplicate text-key \"" << key << "\".\n";
            continue;
        }
        bool cut = false;
        const CString text = ResolveEscapes(table.GetCell(1, row), cut);
        if (cut)
            CLogStream(__FILE__, __LINE__, LOG_TEXT_WARNINGS)
                << "Text of key \"" << key << "\" cut to " << kTextBufferSize - 1 << " bytes.\n";
        if (text.IsEmpty())
            CLogStream(__FILE__, __LINE__, LOG_TEXT_WARNINGS) << "Empty key \"" << key << "\" found.\n";
        // An empty text is replaced by its key, so that the gap shows on screen.
        entry.SetText(text.IsEmpty() ? key : text, language);
    }
    CLogStream(__FILE__, __LINE__, LOG_TEXT_WARNINGS) << "\n\n" << std::string(59, '*') << "\n\n\n";
}

// Never fails: the empty key shares the default entry, which is not in the key table, and an
// unknown key gets a new entry without text.
CTextEntry& CTextDatabase::FindOrAdd(const CString& key)
{
    if (key.IsEmpty())
        return m_defaultEntry;
    CTextEntry* entry = FindEntry(key);
    return entry != nullptr ? *entry : AddEntry(key, CTextEntry(this));
}

CTextEntry* CTextDatabase::FindEntry(const CString& key)
{
    CTextKey* record = key.IsEmpty() ? nullptr : m_keys.Find(key);
    return record != nullptr ? &record->m_entry : nullptr;
}

// Does not look for an existing record, so the caller must have found none. Each record is
// allocated on its own, because the key table and the texts keep pointers that must survive growth
// of the vector.
CTextEntry& CTextDatabase::AddEntry(const CString& key, CTextEntry entry)
{
    m_records.push_back(std::make_unique<CTextKey>(CTextKey{key, std::move(entry)}));
    m_keys.Insert(m_records.back().get());
    return m_records.back()->m_entry;
}

CInternationalizedText CTextDatabase::MakeText(const CString& key)
{
    return CInternationalizedText(FindOrAdd(key));
}

const CTextTemplate& CTextDatabase::GetEmptyTemplate() const
{
    return m_emptyTemplate;
}

void CreateTextDatabase(const CByteBuffer& buffer, int language)
{
    CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE) << "Create table\n";
    const int size = buffer.GetSize();
    // An empty buffer is read as an empty string, so its data pointer is not used.
    const char* data = size > 0 ? reinterpret_cast<const char*>(buffer.GetData()) : "";
    const void* end = std::memchr(data, '\0', size);
    // The text ends at the first NUL byte, or at the end of the buffer when there is none.
    const int length = end != nullptr ? static_cast<int>(static_cast<const char*>(end) - data) : size;
    const CTextTable table(CString(data, length), language);
    CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE) << "Create text database\n";
    // Filled before it is installed, so GetTextDatabase answers the old database until loading is
    // done. The entries keep a pointer to the database, which stays valid because only ownership
    // moves.
    auto database = std::make_unique<CTextDatabase>();
    database->Load(table, language);
    SetTextDatabase(database.release());
}

// Makes an empty database when none is installed, so the answer is never null.
CTextDatabase* GetTextDatabase()
{
    if (!g_textDatabase)
        g_textDatabase = std::make_unique<CTextDatabase>();
    return g_textDatabase.get();
}

// Takes ownership and deletes the previous database. Passing the installed one again does nothing,
// since a reset to the same pointer would delete the object still in use.
void SetTextDatabase(CTextDatabase* database)
{
    if (database != g_textDatabase.get())
        g_textDatabase.reset(database);
}

// A missing key is logged at most once per database, because it is found from then on. The empty
// key is the exception: FindEntry never finds it.
CInternationalizedText GetText(const CSourceLocation& location, const CString& key)
{
    CTextDatabase* database = GetTextDatabase();
    if (CTextEntry* found = database->FindEntry(key))
        return CInternationalizedText(*found);
    const CString& lastFile = LastOpenedFileName();
    if (IsReportedFile(lastFile))
        CLogStream(__FILE__, __LINE__, LOG_TEXT_WARNINGS)
            << "Missing text-key \"" << key << "\" added to database [last file: " << lastFile
            << ", sourcefile: " << location.m_file << "(" << location.m_line << ")].\n";
    // The key becomes the text of its own entry, with default tags.
    CTextEntry& entry = database->FindOrAdd(key);
    // Only the empty key comes here again; its entry keeps one such variant.
    if (!entry.HasVariants())
        entry.AddVariant(key, CGrammarTags());
    return CInternationalizedText(entry);
}

// The number is an index into the list, so 3 gives "GERMAN"; one outside it gives an empty string.
CString GetLanguageName(int language)
{
    static const char* const names[] = {"CODE",    "ENGLISH", "FRENCH", "GERMAN",    "POLISH",
                                        "SPANISH", "ITALIAN", "SWEDISH", "CZECH",    "HUNGARIAN",
                                        "DUTCH",   "PORTUGESE", "RUSSIAN", "FINNISH"};
    const int count = static_cast<int>(sizeof(names) / sizeof(names[0]));
    return language >= 0 && language < count ? CString(names[language]) : CString();
}
