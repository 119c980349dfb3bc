#include "morvanelib/text/textparts.h"

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/text/localisedvariable.h"
#include "morvanelib/text/textdatabase.h"
#include "morvanelib/text/textentry.h"
#include "morvanelib/text/textvariables.h"

namespace
{
// A formatted variable is printed into a buffer of this many bytes, the
// terminating NUL included.
constexpr int kFormatBufferSize = 4096;

// Agreement references may name each other in a ring, or fan out into more
// references at every level. Both bound the references rendered under the
// outermost one: past either bound they render empty.
constexpr int kMaxAgreementDepth = 16;
constexpr int kMaxAgreementRenders = 1000;

class CAgreementBudget
{
public:
    // False, and logged once per outermost reference, when the budget is spent.
    static bool Enter(const CString& key)
    {
        if (s_depth == 0)
        {
            s_renders = 0;
            s_spent = false;
        }
        if (!s_spent && (s_depth >= kMaxAgreementDepth || s_renders >= kMaxAgreementRenders))
        {
            s_spent = true;
            CLogStream(__FILE__, __LINE__, LOG_TEXT_WARNINGS) << "TEXT ERROR: " << key << "\n";
        }
        if (s_spent)
            return false;
        ++s_depth;
        ++s_renders;
        return true;
    }
    static void Leave() { --s_depth; }

private:
    static inline int s_depth = 0;
    static inline int s_renders = 0;
    static inline bool s_spent = false;
};

const CLocalisedVariable* FindVariable(const CTextVariables& variables, const CString& name)
{
    const CLocalisedVariable* variable = variables.Find(name);
    if (variable == nullptr)
        CLogStream(__FILE__, __LINE__, LOG_KERNEL_DEBUG) << "Failed to find text key " << name << "\n";
    return variable;
}

CString MissingVariableText(const CString& name)
{
    return CString("NO_TEXT_FOR_KEY ") + name;
}

CString Bounded(const CString& text)
{
    return text.GetLength() < kFormatBufferSize ? text : text.Mid(0, kFormatBufferSize - 1);
}

// The text after the one conversion of a format: "%%" prints "%", and any
// other "%" would be a second conversion, which is refused.
bool ResolveFormatTail(const CString& format, CString& tail)
{
    for (int i = 2; i < format.GetLength(); ++i)
    {
        const char c = format.GetAt(i);
        if (c == '%' && format.GetAt(i + 1) != '%')
            return false;
        i += c == '%' ? 1 : 0;
        tail += CString::FromChar(c);
    }
    return true;
}
} // namespace

CGrammarTags CTextPart::GetTags() const
{
    return CGrammarTags();
}

CTextLiteral::CTextLiteral(const CString& text) : m_text(text)
{
}

std::unique_ptr<CTextPart> CTextLiteral::Clone() const
{
    return std::make_unique<CTextLiteral>(*this);
}

CString CTextLiteral::Render(const CTextVariables&, const CGrammarTags&) const
{
    return m_text;
}

CTextGrammarWord::CTextGrammarWord(const CString& word, const CGrammarTags& tags)
    : CTextLiteral(word), m_tags(tags)
{
}

std::unique_ptr<CTextPart> CTextGrammarWord::Clone() const
{
    return std::make_unique<CTextGrammarWord>(*this);
}

CGrammarTags CTextGrammarWord::GetTags() const
{
    return m_tags;
}

CTextVariableRef::CTextVariableRef(const CString& name) : m_name(name)
{
}

std::unique_ptr<CTextPart> CTextVariableRef::Clone() const
{
    return std::make_unique<CTextVariableRef>(*this);
}

CString CTextVariableRef::Render(const CTextVariables& variables, const CGrammarTags& request) const
{
    const CLocalisedVariable* variable = FindVariable(variables, m_name);
    return variable != nullptr ? variable->Render(request) : MissingVariableText(m_name);
}

CTextFormattedRef::CTextFormattedRef(const CString& name, const CString& format)
    : m_name(name), m_format(format)
{
}

std::unique_ptr<CTextPart> CTextFormattedRef::Clone() const
{
    return std::make_unique<CTextFormattedRef>(*this);
}

CString CTextFormattedRef::Render(const CTextVariables& variables, const CGrammarTags& request) const
{
    return FormatVariable(variables, m_name, m_format, request);
}

CTextAgreementRef::CTextAgreementRef(CTextDatabase* database, const CString& key, const CString& variable)
    : m_database(database), m_key(key), m_variable(variable)
{
}

std::unique_ptr<CTextPart> CTextAgreementRef::Clone() const
{
    return std::make_unique<CTextAgreementRef>(*this);
}

CString CTextAgreementRef::Render(const CTextVariables& variables, const CGrammarTags& request) const
{
    const CTextEntry& entry = m_database->FindOrAdd(m_key);
    const CLocalisedVariable* variable = FindVariable(variables, m_variable);
    const CGrammarTags form = variable != nullptr ? variable->GetTags(request) : CGrammarTags();
    if (!CAgreementBudget::Enter(m_key))
        return CString();
    struct CLeave
    {
        ~CLeave() { CAgreementBudget::Leave(); }
    } leave;
    return entry.Render(variables, CGrammarTags(form.m_number, form.m_case, form.m_gender, request.m_language));
}

std::unique_ptr<CTextPart> ParseVariableFormat(const CString& name, const CString& format)
{
    if (format.GetAt(0) == '%')
        return std::make_unique<CTextFormattedRef>(name, format);
    return std::make_unique<CTextLiteral>(CString("UNKNOWN TEXT FORMAT"));
}

// Formats come from data files, so they never reach the C runtime's
// formatting: only one "%d" or "%s" conversion, first in the format, is
// accepted, and the result is cut to the size of the print buffer.
CString FormatVariable(const CTextVariables& variables, const CString& name, const CString& format,
                       const CGrammarTags& request)
{
    const CString unknown = Bounded(CString("Unknown format: ") + format);
    const char conversion = format.GetLength() >= 2 ? format.GetAt(1) : '\0';
    CString tail;
    if ((conversion != 'd' && conversion != 's') || !ResolveFormatTail(format, tail))
        return unknown;
    const CLocalisedVariable* variable = FindVariable(variables, name);
    if (variable == nullptr)
        return MissingVariableText(name);
    const CString value = conversion == 'd' ? CString::FromInt(variable->GetInt()) : variable->Render(request);
    return Bounded(value + tail);
}
