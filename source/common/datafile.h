#pragma once

#include <memory>

class CPersistent;
class CString;
class CTokenReader;

// A token reader over a whole data file in the text format; throws
// CFileException when the file cannot be opened.
std::unique_ptr<CTokenReader> OpenDataFile(const CString& path);

// Steps to the next top-level entry "key = { ... }" of a data file and
// leaves the reader on its opening brace; false at the end of the input.
// Stray closing braces and entries whose value is no block are reported and
// passed over.
bool NextBlockEntry(CTokenReader& reader);

// True when the value of the current pair is a block; otherwise reports
// that the key wants one.
bool ExpectBlock(CTokenReader& reader);
// Reads the current pair's block into the object; a key that wants a block
// and has none is reported and its value dropped.
void ReadDataBlock(CTokenReader& reader, CPersistent& object);

// Reports bad data on the error channel with the reader's file and line:
// the problem, " in file ", the file, " near line ", the line.
void LogDataError(CTokenReader& reader, const CString& problem);
// Logs the bad value as LogDataError does and passes over it; in a save it
// also refuses the save.
void RejectValue(CTokenReader& reader, const CString& problem);
