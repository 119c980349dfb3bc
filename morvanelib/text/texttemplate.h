#pragma once

#include "morvanelib/core/string.h"
#include "morvanelib/text/grammartags.h"

#include <memory>
#include <vector>

class CTextDatabase;
class CTextPart;
class CTextVariables;

// A text parsed once into literal, variable and grammar parts.
class CTextTemplate
{
public:
    CTextTemplate(CTextDatabase* database, const CString& text);
    CTextTemplate(const CTextTemplate& other);
    CTextTemplate(CTextTemplate&& other) noexcept;
    CTextTemplate& operator=(const CTextTemplate&) = delete;
    ~CTextTemplate();

    CString Render(const CTextVariables& variables, const CGrammarTags& request) const;
    // The tags of a template made of a single part; all 0 otherwise.
    CGrammarTags GetTags() const;

private:
    void ParseTemplate(const CString& text);

    CTextDatabase* m_database;
    std::vector<std::unique_ptr<CTextPart>> m_parts;
};
