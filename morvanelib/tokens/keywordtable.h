#pragma once

struct CToken;

// The vocabulary of the keyword-token format: the fixed keywords and our own
// after them. Keyword 0 has the id 11 ("id"); keyword i, from 1 on, has the
// id 20 + i, up to kFirstRunTimeKeywordId - 1 (keywordids.h).
void InitKeywordTokens();
int GetKeywordCount();
// An index outside 0 to GetKeywordCount() - 1 gives an empty token of code 0.
const CToken& GetKeyword(int index);
