#pragma once

#include <deque>
#include <optional>
#include <vector>

class CKeywordHash;
class CString;

// The process-wide map between keyword texts and ids: the fixed keywords and
// the words registered at run time (ids from kFirstRunTimeKeywordId in
// registration order).
// Texts are matched without regard to the case of A to Z, through a hash.

// Builds the hash from the fixed keywords once, under the lock
// "MORVANE_LEXER_MUTEX"; every lexer runs it when it is made.
void InitKeywordTree();
void BuildKeywordTree();

std::optional<int> FindKeywordId(const char* text);

// The hash itself, built, for a lexer that looks up every word: it holds the
// hash for its life, which ends before FreeKeywordTree.
const CKeywordHash& GetKeywordHash();
// The id of the word; a word the registry does not know gets the next id.
int GetOrAddKeywordId(const CString& word);

// The text under which the id was first registered; empty for the lexical
// codes without text and for ids nobody was given. The text stays in place
// until FreeKeywordTree.
const CString& GetKeywordText(int id);
void BuildKeywordTextTable();
// The texts by id, built, for a lexer that takes one with every token: it
// grows with every word registered, and its texts stay in place.
const std::deque<CString>& GetKeywordTextTable();

// A keyword's text in a record that one wide move copies into a token: the
// text, its NUL, and in the last byte its length; a length of 0 for an id
// without text and for a text too long for the record.
struct CKeywordRecord
{
    static constexpr int kSize = 32;
    static constexpr int kMaxLength = kSize - 2;

    char text[kSize];

    int GetLength() const { return static_cast<unsigned char>(text[kSize - 1]); }
};

// The records by id, for a lexer that copies one into every token; built and
// grown with the text table. Indexed anew for every token, as it may move
// when a word is registered.
const std::vector<CKeywordRecord>& GetKeywordRecordTable();

// Forgets the hash and the run-time words; the next lexer builds again.
void FreeKeywordTree();
