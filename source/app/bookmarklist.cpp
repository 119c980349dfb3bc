/*
 * Fills one process-wide list of start dates from a token stream. Each pass of the read loop
 * checks for the end of the input, reads one block into a fresh bookmark and appends a copy.
 */
#include "source/app/bookmarklist.h"

#include <memory>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/token.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"

namespace
{

std::unique_ptr<CBookmarkList> g_bookmarkList;

} // namespace

// Makes the list on first use, so a call after DestroyInstance gives a new, empty one.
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

// The key of each block is not looked at.
void CBookmarkList::ReadBookmarks(CTokenReader& reader)
{
    Clear();
    CLexer& lexer = *reader.GetLexer();
    for (;;) {
        // The end is tested before a key is read, so empty input leaves an empty list and logs
        // nothing.
        lexer.Peek();
        if (lexer.GetToken().type == kTokenEnd)
            return;
        reader.NextKey();
        CBookmark bookmark;
        reader.ReadObject(&bookmark);
        if (!reader.IsOk()) {
            CLogStream("bookmarks", __LINE__, LOG_ERROR) << "Failed to read bookmarkfile.\n";
            return;
        }
        Append(bookmark);
    }
}

void CBookmarkList::ReadBookmarks(const CString& path)
{
    ReadBookmarks(*OpenDataFile(path));
}
