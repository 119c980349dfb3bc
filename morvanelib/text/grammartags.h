#pragma once

#include "morvanelib/core/string.h"

// The grammatical form of a text variant, or the form a caller asks for.
// The language is never set by a tag word; 0 stands for "any language".
struct CGrammarTags
{
    int m_language = 0;
    int m_number = 0; // 0 singular, 1 plural
    int m_case = 0;   // 0 subject, 1 direct object, 2 indirect object
    int m_gender = 0; // 0 masculine, 1 feminine, 2 neuter

    CGrammarTags() = default;
    CGrammarTags(int number, int grammaticalCase, int gender, int language);
    // A list of tag words separated by "|"; words it does not know are ignored.
    explicit CGrammarTags(const CString& tagList);

    void SetTag(const CString& word);

    bool operator==(const CGrammarTags&) const = default;
};
