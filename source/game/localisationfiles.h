#pragma once

#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"

class CByteBuffer;

// The CSV files of the localisation folder in reading order: the base files
// whose names (exactly, case included) the mod does not have, then the
// mod's, each part in listing order. A folder the mod replaces lists no base
// files; one it leaves alone lists no mod files. Logs on the release channel
// which folders held files. The data-folder settings must exist.
CList<CString> ListLocalisationFiles();

// The bytes of the files, joined in their order with nothing between them.
// A file that cannot be read throws CFileException.
CByteBuffer ReadLocalisationFiles(const CList<CString>& paths);
