#pragma once

#include <memory>
#include <vector>

#include "source/history/bookmark.h"

// The start dates that the game set-up offers, in the order of the
// bookmarks file. Stands for the set-up's list until it comes.
class CBookmarkList
{
public:
    static CBookmarkList& GetInstance();
    static void DestroyInstance();

    // Appends every "bookmark" block of the file; any other entry is logged
    // and skipped. Throws CFileException when the file cannot be opened.
    void ReadBookmarks(const CString& path);
    const std::vector<std::unique_ptr<CBookmark>>& GetBookmarks() const { return m_bookmarks; }

private:
    std::vector<std::unique_ptr<CBookmark>> m_bookmarks;
};
