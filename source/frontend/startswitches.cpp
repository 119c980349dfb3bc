/*
 * Keeps the start command line and looks up switches in a command line. The two lookups work on
 * the text passed to them, not on the stored one, and split it into words anew at each call.
 */
#include "source/frontend/startswitches.h"

#include <string>
#include <vector>

namespace
{

CString g_commandLine;

// Runs of blanks and tabs count as one separator. Quotes have no special meaning, so a value
// containing a blank ends at it.
std::vector<std::string> SplitWords(const CString& commandLine)
{
    std::vector<std::string> words;
    std::string word;
    for (const char* c = commandLine.GetCharPtr(); *c != '\0'; ++c) {
        if (*c == ' ' || *c == '\t') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += *c;
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

} // namespace

void SetStartCommandLine(const CString& commandLine)
{
    g_commandLine = commandLine;
}

const CString& GetStartCommandLine()
{
    return g_commandLine;
}

bool HasStartSwitch(const CString& commandLine, const char* name)
{
    for (const std::string& word : SplitWords(commandLine)) {
        // The whole word must match, including case and the leading dash.
        if (word == name)
            return true;
    }
    return false;
}

CString GetStartSwitchValue(const CString& commandLine, const char* name)
{
    const std::vector<std::string> words = SplitWords(commandLine);
    // Adding to the index avoids size() - 1, which would wrap around for an empty list. The first
    // match wins, and its next word is returned even if that is another switch.
    for (std::size_t index = 0; index + 1 < words.size(); ++index) {
        if (words[index] == name)
            return CString(words[index + 1].c_str());
    }
    return {};
}
