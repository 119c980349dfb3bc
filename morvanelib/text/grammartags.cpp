/*
 * Translates grammatical tag words into the number, case and gender fields of a form. Each word
 * sets one field and leaves the others, so of two words for the same field the later wins.
 * "PLURAL|FEMININE" gives number 1, gender 1 and case 0.
 */
#include "morvanelib/text/grammartags.h"

// The language comes last here although it is the first field.
CGrammarTags::CGrammarTags(int number, int grammaticalCase, int gender, int language)
    : m_language(language), m_number(number), m_case(grammaticalCase), m_gender(gender)
{
}

CGrammarTags::CGrammarTags(const CString& tagList)
{
    for (const CString& word : tagList.Split('|'))
        SetTag(word);
}

void CGrammarTags::SetTag(const CString& word)
{
    // Pairs each word with the field it sets, through a pointer to member.
    struct TagWord
    {
        const char* word;
        int CGrammarTags::*field;
        int value;
    };
    static const TagWord tagWords[] = {
        {"SINGULAR", &CGrammarTags::m_number, 0},
        {"PLURAL", &CGrammarTags::m_number, 1},
        {"SUBJECT", &CGrammarTags::m_case, 0},
        {"DIRECT_OBJECT", &CGrammarTags::m_case, 1},
        {"INDIRECT_OBJECT", &CGrammarTags::m_case, 2},
        {"MASCULINE", &CGrammarTags::m_gender, 0},
        {"FEMININE", &CGrammarTags::m_gender, 1},
        {"NEUTER", &CGrammarTags::m_gender, 2},
    };
    for (const TagWord& tag : tagWords)
    {
        if (word == CString(tag.word))
        {
            this->*tag.field = tag.value;
            return;
        }
    }
}
