/*
 * Writes files so that the final name is given to finished content: it goes to a temporary beside
 * that name, which is then renamed, and saved games are flushed to disc before that. The public
 * writers differ in where the content comes from and share WriteTemporary and Rename. File errors
 * travel as CFileException. RunsTheAI stands apart and answers from the current session.
 */
#include "source/game/savegamefile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <unistd.h>

#include "morvanelib/core/exception.h"
#include "morvanelib/io/discfile.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/filepath.h"
#include "morvanelib/net/session.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/app/kovidler.h"
#include "source/game/gamestate.h"

const char kSaveGameFolder[] = "save games";

namespace
{

[[noreturn]] void ThrowSaveFailure(int line, const CString& what, const CString& path)
{
    throw CFileException(line, __FILE__, what + path + ": " + std::strerror(errno));
}

// Makes sure that what was written to the file is on disc.
void Complete(CDiscFile& file, const CString& path)
{
    // Flush hands the stream's buffer to the system and fsync hands that on to the disc, so the
    // order matters. Without it a rename could outlast the data after a crash.
    if (!file.Flush() || ::fsync(::fileno(file.GetHandle())) != 0)
        ThrowSaveFailure(__LINE__, "Could not complete ", path);
}

void WriteComplete(CGameState& state, const CString& path)
{
    CDiscFile* file = new CDiscFile(path, 1, true);
    CTokenWriter writer(file);
    writer.WriteRoot(state);
    Complete(*file, path);
}

void WriteComplete(const CByteBuffer& content, const CString& path)
{
    CDiscFile file(path, 0, true);
    if (content.GetSize() > 0)
        file.Write(content.GetData(), content.GetSize());
    Complete(file, path);
}

// Replaces the file "to" by "from"; nothing when "from" does not exist.
void Rename(const CString& from, const CString& to)
{
    // The first autosave has no predecessor to move aside, so a missing source is no error.
    if (std::rename(FindPathIgnoringCase(from).GetCharPtr(), FindPathIgnoringCase(to).GetCharPtr()) != 0 &&
        errno != ENOENT)
        ThrowSaveFailure(__LINE__, "Could not rename " + from + " to ", to);
}

// Writes the file beside its final place; the caller renames it there.
CString WriteTemporary(const CString& path, const std::function<void(const CString&)>& write)
{
    const CString temporary = path + ".tmp";
    try {
        write(temporary);
    } catch (const CFileException&) {
        // Clears the partial file; the rethrow keeps the caller from going on to the rename.
        std::remove(FindPathIgnoringCase(temporary).GetCharPtr());
        throw;
    }
    return temporary;
}

template <class TSave>
CString WriteTemporary(TSave& state, const CString& path)
{
    // The argument's type picks the WriteComplete overload, for a game state or for raw bytes.
    return WriteTemporary(path, [&state](const CString& temporary) { WriteComplete(state, temporary); });
}

// A temporary that cannot take the final name goes: nothing half-placed
// stays beside the saves.
void MoveIntoPlace(const CString& temporary, const CString& path)
{
    try {
        Rename(temporary, path);
    } catch (const CFileException&) {
        std::remove(FindPathIgnoringCase(temporary).GetCharPtr());
        throw;
    }
}

} // namespace

CString GetSaveGamePath(const CString& folder, const CString& name)
{
    return folder + "/" + name + ".brel";
}

void WriteSaveGame(CGameState& state, const CString& path)
{
    MoveIntoPlace(WriteTemporary(state, path), path);
}

void WriteSaveGameContent(const CByteBuffer& content, const CString& path)
{
    MoveIntoPlace(WriteTemporary(content, path), path);
}

void WriteFileAside(const CString& path, const std::function<void(const CString& temporary)>& write)
{
    MoveIntoPlace(WriteTemporary(path, write), path);
}

void WriteAutosave(CGameState& state, const CString& folder)
{
    const CString path = GetSaveGamePath(folder, "autosave");
    // The new save is complete before the old one moves, so a failed write leaves both existing
    // autosaves alone. The old one must move next, or the last rename would overwrite it.
    const CString temporary = WriteTemporary(state, path);
    Rename(path, GetSaveGamePath(folder, "oldautosave"));
    Rename(temporary, path);
}

bool RunsTheAI()
{
    const CKovIdler* idler = GetCurrentIdler();
    const CSession* session = idler ? idler->GetSession() : nullptr;
    // No idler counts as no session, so the answer is then true.
    return session == nullptr || session->IsHost();
}
