#pragma once

#include "morvanelib/core/string.h"

class CBuilding;
class CProvince;
class CTokenReader;

// Saves and data files name provinces and building types by number. A
// number that names none is logged with the file and line, and in a save it
// refuses the save; the answer is then null. Data files read without the
// map name nothing and report nothing.
CProvince* ReadSavedProvince(CTokenReader& reader, const CString& owner);
// The province of a number already read, or null after the same report.
CProvince* FindSavedProvince(CTokenReader& reader, int id, const CString& owner);
const CBuilding* ReadSavedBuilding(CTokenReader& reader, const CString& owner);
