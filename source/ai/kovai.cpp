#include "source/ai/kovai.h"

CKovAI::CKovAI(const char* tagLetters, int countryIndex) : m_countryIndex(countryIndex)
{
    for (int position = 0; position < 3 && tagLetters[position] != '\0'; ++position)
        m_tagLetters[position] = tagLetters[position];
}
