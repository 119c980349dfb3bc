/*
 * Reads values, lists and blocks out of a saved game in text form so that the cases can compare
 * them. Most readers first cut the text into words and then follow the braces to tell a country's
 * own pairs from nested ones; ForEachCountryPair does this for the country readers, which differ
 * in what their visitor keeps. ReadSavedUnit and SavesRelation search the raw text instead. What
 * is not found comes back as an empty result, 0 or false, so the caller decides whether that is a
 * failure.
 */
#include "tests/screens/savedcountry.h"

#include <algorithm>
#include <cctype>
#include <regex>

namespace
{

// The words of the text: names, quoted strings (quotes dropped), and each
// brace and '=' on its own.
std::vector<std::string> Words(const std::string& text)
{
    // The text name="A B" x={ 1 } becomes the words name, =, A B, x, =, {, 1, }. Spaces and line
    // breaks are gone, so the readers do not depend on the layout.
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        // The cast is needed because isspace is undefined for negative values, which a plain char
        // may hold for letters beyond ASCII.
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++at;
        } else if (c == '{' || c == '}' || c == '=') {
            words.emplace_back(1, c);
            ++at;
        } else if (c == '"') {
            const std::size_t end = text.find('"', at + 1);
            // Without a closing quote, end is npos; the length is then cut down by substr, and the
            // rest of the text becomes the last word.
            words.push_back(text.substr(at + 1, end - at - 1));
            at = end == std::string::npos ? text.size() : end + 1;
        } else {
            std::size_t end = at;
            // The first character is none of the stop characters, or an earlier branch would have
            // taken it, so the word has at least one character and the loop moves on.
            while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) && text[end] != '{' &&
                   text[end] != '}' && text[end] != '=' && text[end] != '"')
                ++end;
            words.push_back(text.substr(at, end - at));
            at = end;
        }
    }
    return words;
}

// Calls visit(key, value word index) for each pair at the first level of
// the country's top-level block.
template <typename TVisit>
void ForEachCountryPair(const std::string& save, const char* tag, TVisit visit)
{
    const std::vector<std::string> words = Words(save);
    int depth = 0;
    // Three words are looked at together, the tag, the equals sign and the brace, hence the bound
    // of index + 2.
    for (std::size_t index = 0; index + 2 < words.size(); ++index) {
        if (words[index] == "{") {
            ++depth;
        } else if (words[index] == "}") {
            // Depth must be back at 0 for a tag to count, so a tag used as a key inside another
            // block is not taken for the country.
            --depth;
        } else if (depth == 0 && words[index] == tag && words[index + 1] == "=" && words[index + 2] == "{") {
            int inner = 0;
            for (std::size_t at = index + 3; at < words.size(); ++at) {
                if (words[at] == "{")
                    ++inner;
                else if (words[at] == "}" && inner-- == 0)
                    return;
                else if (inner == 0 && at + 2 < words.size() && words[at + 1] == "=")
                    visit(words[at], words, at + 2);
            }
            // Just the first block of the tag is read, even if its closing brace is absent.
            return;
        }
    }
}

} // namespace

std::vector<std::string> ReadSavedValues(const std::string& save, const char* tag, const char* key)
{
    std::vector<std::string> values;
    ForEachCountryPair(save, tag, [&](const std::string& name, const std::vector<std::string>& words, std::size_t value) {
        if (name == key && words[value] != "{")
            values.push_back(words[value]);
    });
    return values;
}

namespace
{

// The words of the list whose opening brace is the word at the index.
std::vector<std::string> ListAt(const std::vector<std::string>& words, std::size_t brace)
{
    std::vector<std::string> values;
    for (std::size_t at = brace + 1; at < words.size() && words[at] != "}"; ++at)
        values.push_back(words[at]);
    return values;
}

} // namespace

std::vector<std::string> ReadSavedList(const std::string& save, const char* tag, const char* key)
{
    std::vector<std::string> values;
    ForEachCountryPair(save, tag, [&](const std::string& name, const std::vector<std::string>& words, std::size_t value) {
        // Once a list with words in it has been read, later blocks of the same key are ignored; an
        // empty one does not stop the search.
        if (name == key && words[value] == "{" && values.empty())
            values = ListAt(words, value);
    });
    return values;
}

std::vector<std::string> ReadSavedTopLevelList(const std::string& save, const char* key)
{
    const std::vector<std::string> words = Words(save);
    int depth = 0;
    for (std::size_t index = 0; index + 2 < words.size(); ++index) {
        if (words[index] == "{")
            ++depth;
        else if (words[index] == "}")
            --depth;
        else if (depth == 0 && words[index] == key && words[index + 1] == "=" && words[index + 2] == "{")
            return ListAt(words, index + 2);
    }
    return {};
}

// Repeated keys count one by one, and a key with a plain value does not count.
int CountSavedBlocks(const std::string& save, const char* tag, const char* key)
{
    int count = 0;
    ForEachCountryPair(save, tag, [&](const std::string& name, const std::vector<std::string>& words, std::size_t value) {
        if (name == key && words[value] == "{")
            ++count;
    });
    return count;
}

std::vector<std::string> ReadSavedBlockValues(const std::string& save, const char* tag, const char* block,
                                              const char* key)
{
    std::vector<std::string> values;
    ForEachCountryPair(save, tag, [&](const std::string& name, const std::vector<std::string>& words, std::size_t value) {
        if (name != block || words[value] != "{")
            return;
        int depth = 0;
        // Depth starts at 0 inside the block and falls to -1 at its own closing brace, which ends
        // the loop. Several blocks of the same name add to one list.
        for (std::size_t at = value + 1; at < words.size() && depth >= 0; ++at) {
            if (words[at] == "{")
                ++depth;
            else if (words[at] == "}")
                --depth;
            else if (depth == 0 && words[at] == key && at + 2 < words.size() && words[at + 1] == "=")
                values.push_back(words[at + 2]);
        }
    });
    return values;
}

// The unit's own block: its id stands in an "id" block, while a province
// names its units in "unit" blocks before the countries.
std::string ReadSavedUnit(const std::string& save, unsigned int idNumber)
{
    const std::string number = "id=" + std::to_string(idNumber);
    std::string::size_type start = save.find(number);
    while (start != std::string::npos) {
        const std::string::size_type before = save.find_last_not_of(" \t\r\n", start - 1);
        // Steps back over white space to the character before the number's key. In id={ id=42 the
        // four characters ending there are id={ and the search stops; in unit={ id=42 they are
        // it={ and it goes on.
        if (before != std::string::npos && before >= 3 && save.compare(before - 3, 4, "id={") == 0)
            break;
        start = save.find(number, start + 1);
    }
    if (start == std::string::npos)
        return std::string();
    std::string::size_type end = std::string::npos;
    // The nearest of the three keys wins: with corps= at 1500 and division= at 900, the text ends
    // at 900. If none follows, end stays npos and substr runs to the end of the save.
    for (const char* next : {"division=", "corps=", "army="})
        end = std::min(end, save.find(next, start));
    return save.substr(start, end - start);
}

std::string ReadSavedIdNumber(const std::string& text, const char* key)
{
    const std::vector<std::string> words = Words(text);
    // Six words must be there, since the number is the sixth: leader={ id=12 type=4 } gives 12 for
    // the key leader. The first match is returned.
    for (std::size_t at = 0; at + 5 < words.size(); ++at) {
        if (words[at] == key && words[at + 1] == "=" && words[at + 2] == "{" && words[at + 3] == "id" &&
            words[at + 4] == "=")
            return words[at + 5];
    }
    return std::string();
}

bool SavesRelation(const std::string& save, const std::string& kind, const std::string& first,
                   const std::string& second)
{
    // The kind goes into the pattern as it is, so it must not hold characters special to a regex.
    // Quotes around the tags are optional, and first must come straight after the brace, with
    // second next.
    const std::regex relation(kind + R"re(\s*=\s*\{\s*first\s*=\s*"?(\w+)"?\s*second\s*=\s*"?(\w+))re");
    for (auto match = std::sregex_iterator(save.begin(), save.end(), relation); match != std::sregex_iterator();
         ++match) {
        // Order matters: a relation from GER to ITA does not answer a question about ITA and GER.
        // The loop goes on because a save may hold many relations of one kind.
        if ((*match)[1] == first && (*match)[2] == second)
            return true;
    }
    return false;
}
