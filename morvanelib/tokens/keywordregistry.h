#pragma once

#include <cstdint>
#include <optional>

class CString;

// The process-wide map between keyword texts and ids: the fixed keywords and
// the words registered at run time (ids from 1800 in registration order).
// Texts are matched without regard to the case of A to Z, through a hash.

// Builds the hash from the fixed keywords once, under the lock
// "MORVANE_LEXER_MUTEX"; every lexer runs it when it is made.
void InitKeywordTree();
void BuildKeywordTree();

std::optional<int> FindKeywordId(const char* text);
// The same for a text of the given length without a NUL in it, and with
// its hash as CKeywordHash::HashOf makes it.
std::optional<int> FindKeywordId(const char* text, int length);
std::optional<int> FindKeywordId(const char* text, int length, std::uint32_t hash);
// The id of the word; a word the registry does not know gets the next id.
int GetOrAddKeywordId(const CString& word);

// The text under which the id was first registered; empty for the lexical
// codes without text and for ids nobody was given. The text stays in place
// until FreeKeywordTree.
const CString& GetKeywordText(int id);
void BuildKeywordTextTable();

// Forgets the hash and the run-time words; the next lexer builds again.
void FreeKeywordTree();
