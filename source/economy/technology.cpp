#include "source/economy/technology.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/fieldreading.h"
#include "source/common/localisedtext.h"

namespace {

std::unique_ptr<CTechnologyDataBase> g_technologyDataBase;

// The words of a brace list, each a new entry with the next index after
// the null object.
template <class T>
void ReadTopObjectList(CTokenReader& reader, CTechnologyTopObjectTable<T>& table)
{
    table.AddNull();
    if (!IsBlockValue(reader))
        return;
    CArray<CString> keys;
    reader.ReadStringList(keys);
    for (const CString& key : keys)
        table.Add(new T(key, table.GetSize()));
}

} // namespace

CTechnologyTopObject::CTechnologyTopObject(const CString& key, int index)
    : m_keywordId(GetOrAddKeywordId(key)),
      m_key(key),
      m_name(GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key)),
      m_index(index)
{
}

CString CTechnologyTopObject::GetShortName() const
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), m_key + "_short");
}

CTechnologyDataBase::CTechnologyDataBase()
    : m_categories(GetNullTechnologyCategory()), m_folders(GetNullTechnologyFolder())
{
    m_categories.AddNull();
}

const CArray<CTechnologyCategory*>& CTechnologyDataBase::GetCategories()
{
    return GetTechnologyDataBase().m_categories.GetAll();
}

const CTechnology* CTechnologyDataBase::GetTechnologyByName(const CString&) const
{
    return nullptr;
}

void CTechnologyDataBase::ReadTopObjects(CTokenReader& reader)
{
    m_categories.RemoveAll();
    m_folders.RemoveAll();
    ReadPairs(reader, [this](CTokenReader& pairReader, int key) {
        switch (key) {
        case kKeywordCategories:
            ReadTopObjectList(pairReader, m_categories);
            break;
        case kKeywordFolders:
            ReadTopObjectList(pairReader, m_folders);
            break;
        default:
            CLogStream(__FILE__, __LINE__, LOG_ERROR)
                << "Unknown top object <" << pairReader.GetKey().text << "> in technology database.\n";
            pairReader.SkipValue();
            break;
        }
    });
}

CTechnologyDataBase& GetTechnologyDataBase()
{
    if (!g_technologyDataBase)
        g_technologyDataBase = std::make_unique<CTechnologyDataBase>();
    return *g_technologyDataBase;
}

void DestroyTechnologyDataBase()
{
    g_technologyDataBase.reset();
}

CTechnologyCategory* GetNullTechnologyCategory()
{
    static CNullTechnologyCategory nullCategory;
    return &nullCategory;
}

CTechnologyFolder* GetNullTechnologyFolder()
{
    static CNullTechnologyFolder nullFolder;
    return &nullFolder;
}

void ReadTechnologyTopObjects(std::unique_ptr<CTokenReader> reader)
{
    GetTechnologyDataBase().ReadTopObjects(*reader);
}
