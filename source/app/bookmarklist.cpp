#include "source/app/bookmarklist.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"

namespace
{

std::unique_ptr<CBookmarkList> g_bookmarkList;

} // namespace

CBookmarkList& CBookmarkList::GetInstance()
{
    if (!g_bookmarkList)
        g_bookmarkList = std::make_unique<CBookmarkList>();
    return *g_bookmarkList;
}

void CBookmarkList::DestroyInstance()
{
    g_bookmarkList.reset();
}

void CBookmarkList::ReadBookmarks(const CString& path)
{
    const std::unique_ptr<CTokenReader> reader = OpenDataFile(path);
    while (NextBlockEntry(*reader)) {
        if (reader->GetKey().type != kKeywordBookmark) {
            LogDataError(*reader, CString("Unexpected entry ") + reader->GetKey().text);
            reader->SkipValue();
            continue;
        }
        m_bookmarks.push_back(std::make_unique<CBookmark>());
        reader->ReadObject(m_bookmarks.back().get());
    }
}
