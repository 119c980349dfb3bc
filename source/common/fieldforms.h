#pragma once

class CCountryTag;
class CKovDate;
class CTokenReader;
class CTokenWriter;

// The written forms of the fields that commands, saves and data files share.

// A tag travels as its three letters and is looked up again on arrival, so
// that letters naming no country read as the null tag.
void WriteCountryTag(CTokenWriter& writer, int key, const CCountryTag& tag);
CCountryTag ReadCountryTag(CTokenReader& reader);

// A date travels as its text "year.month.day.hour".
void WriteDate(CTokenWriter& writer, int key, const CKovDate& date);
CKovDate ReadDate(CTokenReader& reader);

// A flag that is written only when set, as "key = yes"; any value but "yes"
// reads as unset, without an error.
void WriteFlag(CTokenWriter& writer, int key, bool value);
bool ReadFlag(const CTokenReader& reader);
