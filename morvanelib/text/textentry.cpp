/*
 * Cuts a loaded text into tagged variants and later picks the one to render. SetText gives each
 * piece its grammar tags and language and passes it to AddVariant, which parses it at once into a
 * template. Render then scores the stored variants against the requested tags and hands the
 * variables to the winner.
 */
#include "morvanelib/text/textentry.h"

#include "morvanelib/text/textdatabase.h"

#include <algorithm>

namespace
{
// "$" and 0x80 open and close the stretches in which "~" and 0xBD are text.
const CString& GetReferenceBytes()
{
    static const CString bytes("$\x80");
    return bytes;
}

// Each grammar weight exceeds the sum of those after it, so number (100) outweighs case and gender
// together (12). Two different non-zero languages score at most 112, while a single language 0
// starts at 999, just under the 1000 of an exact match.
int ScoreVariant(const CGrammarTags& variant, const CGrammarTags& request)
{
    int score = (request.m_language == 0 || variant.m_language == 0) ? 999 : 0;
    score += variant.m_language == request.m_language ? 1000 : 0;
    score += variant.m_number == request.m_number ? 100 : 0;
    score += variant.m_case == request.m_case ? 10 : 0;
    score += variant.m_gender == request.m_gender ? 2 : 0;
    return score;
}
} // namespace

CTextEntry::CTextEntry(CTextDatabase* database) : m_database(database)
{
}

void CTextEntry::SetText(const CString& text, int language)
{
    if (text.IsEmpty())
        return;
    const CString& bytes = GetReferenceBytes();
    for (const CString& piece : text.SplitOutside('~', bytes, bytes))
    {
        const int tagStart = piece.FindOutside('\xBD', 0, bytes, bytes);
        CGrammarTags tags;
        if (tagStart != -1)
            tags = CGrammarTags(piece.Mid(tagStart + 1, piece.GetLength()));
        // Set after the tags are parsed, since that assignment replaces the whole object.
        tags.m_language = language;
        AddVariant(tagStart == -1 ? piece : piece.Mid(0, tagStart), tags);
    }
}

void CTextEntry::AddVariant(const CString& templateText, const CGrammarTags& tags)
{
    m_variants.push_back(CTextVariant{tags, CTextTemplate(m_database, templateText)});
}

// The best-scoring variant; among equal scores the earliest one.
const CTextTemplate& CTextEntry::SelectVariant(const CGrammarTags& request) const
{
    // The returned reference points into the database here and into m_variants below, so adding a
    // variant can invalidate it.
    if (m_variants.empty())
        return m_database->GetEmptyTemplate();
    const CTextVariant* choice = &m_variants.front();
    int bestScore = 0;
    for (const CTextVariant& variant : m_variants)
    {
        const int score = ScoreVariant(variant.m_tags, request);
        if (score > bestScore)
        {
            bestScore = score;
            choice = &variant;
        }
    }
    return choice->m_template;
}

CString CTextEntry::Render(const CTextVariables& variables, const CGrammarTags& request) const
{
    return SelectVariant(request).Render(variables, request);
}

int CTextEntry::GetHighestLanguage() const
{
    int highest = 0;
    for (const CTextVariant& variant : m_variants)
        highest = std::max(highest, variant.m_tags.m_language);
    return highest;
}

bool CTextEntry::HasVariants() const
{
    return !m_variants.empty();
}
