/*
 * Parses a text into a list of parts on construction and renders it by joining what each part
 * yields. The parser is a state machine: the grammar bytes 0x80 and 0xBD enclose a word with
 * optional "|"-separated tags, and "$" encloses a reference written as name, name:format or
 * key#variable. Each effective byte closes the run before it, and the state decides which part
 * that run becomes.
 */
#include "morvanelib/text/texttemplate.h"

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/text/textparts.h"

namespace
{
bool IsGrammarByte(char c)
{
    return c == '\x80' || c == '\xBD';
}

// Reads a template byte by byte. A byte that has an effect in the current
// state ends the run of bytes collected since the last such byte.
class CTemplateParser
{
public:
    CTemplateParser(CTextDatabase* database, std::vector<std::unique_ptr<CTextPart>>& parts)
        : m_database(database), m_parts(parts)
    {
    }

    // For "Hi $name$" the first "$" turns the run "Hi " into a literal, the second turns "name"
    // into a variable reference, and the run left for Finish is empty.
    void Parse(const CString& text)
    {
        const int length = text.GetLength();
        int runStart = 0;
        for (int i = 0; i < length; ++i)
        {
            const char c = text.GetAt(i);
            // Only plain text gives the backslash a meaning, and it stays in the literal itself;
            // inside words and references it is an ordinary byte.
            if (m_state == EState::Text && c == '\\')
            {
                ++i; // the protected byte stays in the run, without effect
                continue;
            }
            if (HasEffect(c))
            {
                Apply(c, text.Mid(runStart, i));
                runStart = i + 1;
            }
        }
        Finish(text.Mid(runStart, length));
    }

private:
    enum class EState { Text, Word, Tags, Reference, Format };

    bool HasEffect(char c) const
    {
        switch (m_state)
        {
        case EState::Text:
            return IsGrammarByte(c) || c == '$';
        case EState::Word:
        case EState::Tags:
            return IsGrammarByte(c) || c == '|';
        case EState::Reference:
            return c == '#' || c == '$' || (c == ':' && !m_agreement);
        case EState::Format:
            return c == '#' || c == '$';
        }
        return false;
    }

    void Apply(char c, const CString& run)
    {
        switch (m_state)
        {
        case EState::Text:
            AddIfRun(run, [&] { return std::make_unique<CTextLiteral>(run); });
            m_state = c == '$' ? EState::Reference : EState::Word;
            break;
        case EState::Word:
            if (c == '|')
            {
                // An empty word before "|" takes up the word last saved here in the same template.
                m_savedWord = run.IsEmpty() ? m_savedWord : run;
                m_state = EState::Tags;
                break;
            }
            AddIfRun(run, [&] { return std::make_unique<CTextGrammarWord>(run, m_tags); });
            EndGrammarWord();
            break;
        case EState::Tags:
            if (!run.IsEmpty())
                m_tags.SetTag(run);
            if (c == '|')
                break;
            // Also when the list ends in "|": the word is not dropped.
            m_parts.push_back(std::make_unique<CTextGrammarWord>(m_savedWord, m_tags));
            EndGrammarWord();
            break;
        case EState::Reference:
        case EState::Format:
            ApplyReference(c, run);
            break;
        }
    }

    void ApplyReference(char c, const CString& run)
    {
        if (c == ':')
        {
            m_savedName = run;
            m_state = EState::Format;
        }
        else if (c == '#')
        {
            // In the Format state the name before ":" stays the key and the run is dropped:
            // "$a:b#c$" refers to key a and variable c.
            m_savedName = m_state == EState::Reference ? run : m_savedName;
            m_agreement = true;
        }
        else
        {
            // The part must be made before the lines below reset the flag and the state, which
            // MakeReference reads. An empty run, as in "$$", adds nothing.
            AddIfRun(run, [&] { return MakeReference(run); });
            m_agreement = false;
            m_state = EState::Text;
        }
    }

    std::unique_ptr<CTextPart> MakeReference(const CString& run) const
    {
        // Tested first, because a "#" met in the Format state leaves that state in place.
        if (m_agreement)
            return std::make_unique<CTextAgreementRef>(m_database, m_savedName, run);
        if (m_state == EState::Format)
            return ParseVariableFormat(m_savedName, run);
        return std::make_unique<CTextVariableRef>(run);
    }

    void EndGrammarWord()
    {
        // Without this the next word would inherit these tags.
        m_tags = CGrammarTags();
        m_state = EState::Text;
    }

    template <typename MakePart>
    void AddIfRun(const CString& run, MakePart makePart)
    {
        if (!run.IsEmpty())
            m_parts.push_back(makePart());
    }

    void Finish(const CString& run)
    {
        if (run.IsEmpty())
            return;
        // Text left inside an unclosed word or reference is kept as a literal and logged: "$name"
        // renders as "name".
        m_parts.push_back(std::make_unique<CTextLiteral>(run));
        if (m_state != EState::Text)
            CLogStream(__FILE__, __LINE__, LOG_TEXT_WARNINGS) << "TEXT ERROR: " << run << "\n";
    }

    CTextDatabase* m_database;
    std::vector<std::unique_ptr<CTextPart>>& m_parts;
    EState m_state = EState::Text;
    CGrammarTags m_tags;
    CString m_savedName;
    CString m_savedWord;
    bool m_agreement = false;
};
} // namespace

CTextTemplate::CTextTemplate(CTextDatabase* database, const CString& text) : m_database(database)
{
    ParseTemplate(text);
}

CTextTemplate::CTextTemplate(const CTextTemplate& other) : m_database(other.m_database)
{
    m_parts.reserve(other.m_parts.size());
    for (const std::unique_ptr<CTextPart>& part : other.m_parts)
        m_parts.push_back(part->Clone());
}

// Defaulted here, as is the destructor, because the header only forward-declares CTextPart and
// destroying the unique_ptrs needs the complete type.
CTextTemplate::CTextTemplate(CTextTemplate&& other) noexcept = default;

CTextTemplate::~CTextTemplate() = default;

void CTextTemplate::ParseTemplate(const CString& text)
{
    CTemplateParser(m_database, m_parts).Parse(text);
}

CString CTextTemplate::Render(const CTextVariables& variables, const CGrammarTags& request) const
{
    CString text;
    for (const std::unique_ptr<CTextPart>& part : m_parts)
        text += part->Render(variables, request);
    return text;
}

CGrammarTags CTextTemplate::GetTags() const
{
    // A lone grammar word passes on its tags; a space after it is a second part and makes them all
    // 0.
    return m_parts.size() == 1 ? m_parts.front()->GetTags() : CGrammarTags();
}
