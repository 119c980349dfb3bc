/*
 * Collects music file names and one folder from a token stream and steps through them in a circle.
 * The folder is joined on only in GetPath, so it applies to names read before it too.
 */
#include "morvanelib/sound/playlist.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

void CPlaylist::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordDir) {
        reader.ReadString(m_folder);
    } else if (key == kKeywordFile) {
        CString file;
        reader.ReadString(file);
        m_files.Add(file);
    } else {
        reader.SkipValue();
    }
}

void CPlaylist::TakeEntries(CPlaylist other)
{
    m_files = std::move(other.m_files);
    m_folder = std::move(other.m_folder);
    m_index = 0;
}

// With three entries, 2 is followed by 0. An empty list stays at 0, for which GetPath answers an
// empty string.
int CPlaylist::NextIndex()
{
    ++m_index;
    if (m_index >= m_files.GetSize())
        m_index = 0;
    return m_index;
}

CString CPlaylist::GetPath(int index) const
{
    if (index < 0 || index >= m_files.GetSize())
        return CString();
    return m_folder + m_files.GetAt(index);
}
