#include "source/ai/kovai.h"

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/country/countrytag.h"

CKovAI::CKovAI(const char* tagLetters, int countryIndex) : m_countryIndex(countryIndex)
{
    for (int position = 0; position < 3 && tagLetters[position] != '\0'; ++position)
        m_tagLetters[position] = tagLetters[position];
}

void NotifyAISubscribers(int event, const CCountryTag& first, const CCountryTag& second)
{
    CLogStream(__FILE__, __LINE__, LOG_AI) << "AI event " << event << ": " << first.GetString() << " "
                                           << second.GetString() << "\n";
}
