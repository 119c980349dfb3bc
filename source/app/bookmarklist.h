#pragma once

#include "morvanelib/core/list.h"
#include "source/history/bookmark.h"

class CString;
class CTokenReader;

// The start dates that the game set-up offers, in the order of the
// bookmarks file: one process-wide list of copies.
class CBookmarkList
{
public:
    static CBookmarkList& GetInstance();
    static void DestroyInstance();

    // Empties the list, then appends a copy of each block of the file, up to
    // the first block the reader finds fault with: that one is dropped,
    // nothing after it is read and "Failed to read bookmarkfile." is logged.
    void ReadBookmarks(CTokenReader& reader);
    // The same over the data file; throws CFileException when it cannot be
    // opened.
    void ReadBookmarks(const CString& path);

    const CList<CBookmark>& GetBookmarks() const { return m_bookmarks; }
    void Clear() { m_bookmarks.RemoveAll(); }
    void Append(const CBookmark& bookmark) { m_bookmarks.AddTail(bookmark); }

private:
    CList<CBookmark> m_bookmarks;
};
