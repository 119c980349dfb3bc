#include "morvanelib/settings/guisettings.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/token.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"

namespace
{

// The keyword ids of the language indices 1 to 13: l_english, l_french,
// l_german, l_polish, l_spanish, l_italian, l_swedish, l_czech, l_hungarian,
// l_dutch, l_portugese, l_russian and l_finnish.
const int kLanguageKeywords[] = {185, 186, 187, 299, 298, 297, 188, 363, 364, 365, 366, 367, 368};
constexpr int kLanguageCount = static_cast<int>(sizeof(kLanguageKeywords) / sizeof(kLanguageKeywords[0]));
} // namespace

void CGuiSettings::WriteFields(CTokenWriter& writer)
{
    const int language = m_language.m_language;
    if (language >= 1 && language <= kLanguageCount)
        writer.WriteKeyword(kKeywordLanguage, kLanguageKeywords[language - 1]);
}

// Other keys are passed over with their whole value; a value that is not a
// language keyword keeps the language.
void CGuiSettings::ReadField(CTokenReader& reader, int key)
{
    if (key != kKeywordLanguage)
        return reader.SkipValue();
    for (int index = 0; index < kLanguageCount; ++index)
    {
        if (reader.GetValue().type == kLanguageKeywords[index])
            m_language.m_language = index + 1;
    }
    reader.SkipValue();
}
