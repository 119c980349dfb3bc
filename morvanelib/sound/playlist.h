#pragma once

#include "morvanelib/core/array.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"

// Music files in the order they play: "dir" sets the folder, each "file"
// appends a name; other keys are passed over. An entry's path is the folder
// followed directly by the name.
class CPlaylist : public CPersistent
{
public:
    void ReadField(CTokenReader& reader, int key) override;

    // Takes the names and the folder of the other list and starts at its
    // first entry.
    void TakeEntries(CPlaylist other);
    // Moves to the next entry, after the last to the first, and answers it.
    int NextIndex();
    bool IsEmpty() const { return m_files.GetSize() == 0; }
    // Empty for an index out of range.
    CString GetPath(int index) const;
    int GetIndex() const { return m_index; }

private:
    CArray<CString> m_files;
    CString m_folder;
    int m_index = 0;
};
