#pragma once

#include <memory>
#include <string>
#include <vector>

#include "morvanelib/core/list.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/gui/guitype.h"
#include "morvanelib/gui/guitypedescription.h"
#include "morvanelib/tokens/tokenreader.h"
#include "tests/morvanelib/tokens/readertestsupport.h"

// A GUI manager that has read the layout text and resolved its types, and
// the reader it read it with, for its errors.
struct CReadGui
{
    explicit CReadGui(const std::string& text) : reader(MakeTextReader(text))
    {
        gui.Read(*reader);
        gui.ForEachType();
    }

    // The settings of the type of that name as the layout dump prints them.
    std::string Describe(const char* name) const
    {
        const CGuiType* type = gui.FindType(CString(name));
        if (type == nullptr)
            return "no type " + std::string(name);
        CGuiTypeDescription description;
        description.Type(*type);
        return description.GetText().GetString();
    }

    CGui gui{nullptr};
    std::unique_ptr<CTokenReader> reader;
};

inline bool HasLine(const std::string& text, const std::string& line)
{
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

// The names of a list of type names, in order.
inline std::vector<std::string> Names(const CList<CString>& list)
{
    std::vector<std::string> names;
    for (auto* node = list.GetHead(); node; node = node->next)
        names.push_back(node->value.GetString());
    return names;
}
