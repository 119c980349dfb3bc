#pragma once

#include <functional>

#include "morvanelib/core/string.h"

class CByteBuffer;
class CGameState;

// The folder of saved games, below the game folder.
extern const char kSaveGameFolder[];

// "<folder>/<name>.brel".
CString GetSaveGamePath(const CString& folder, const CString& name);

// Writes the game state to the file as a saved game. The save is written
// under a temporary name and renamed into place once it is complete on disc,
// so that a save that fails half-way leaves the previous file as it was.
// Throws CFileException.
void WriteSaveGame(CGameState& state, const CString& path);

// The same for the bytes of a saved game, as another machine sent them.
void WriteSaveGameContent(const CByteBuffer& content, const CString& path);

// The same for any file the function writes at the temporary path it is
// given.
void WriteFileAside(const CString& path, const std::function<void(const CString& temporary)>& write);

// Writes "autosave.brel" in the folder; the autosave it replaces becomes
// "oldautosave.brel". Throws CFileException.
void WriteAutosave(CGameState& state, const CString& folder);

// This machine runs the AI: a game played alone or the host of a session.
// Only then does a save keep the AI's own state (its generator, its
// ministers), which no other machine of the session holds.
bool RunsTheAI();
