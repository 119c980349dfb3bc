#include <cstdio>
#include <fstream>
#include <string>

#include "morvanelib/core/exception.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/filepath.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/game/savegamefile.h"

namespace
{

// Whether the line sets the key: the key word, then "=", with blanks around.
bool SetsKey(const std::string& line, const std::string& key)
{
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0)
        return false;
    const std::size_t next = line.find_first_not_of(" \t", start + key.size());
    return next != std::string::npos && line[next] == '=';
}

// A colour component as 0 to 255, in the shortest form of up to six digits.
std::string FormatComponent(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value * 255.0f));
    return text;
}

std::string FormatColorLine(const CColor& color)
{
    return "color = {" + FormatComponent(color.GetRed()) + " " + FormatComponent(color.GetGreen()) + " " +
           FormatComponent(color.GetBlue()) + " }";
}

void LogColorFailure(const CString& what)
{
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Could not save the colour: " << what << "\n";
}

} // namespace

// The file is written whole beside its place and then renamed over it, as a
// save is, so that a failed write leaves the old file as it was.
void CCountry::SaveColorToFile()
{
    const CString path = CCountryDataBase::GetFileName(m_tag);
    if (path.IsEmpty()) {
        LogColorFailure(CString("the country ") + m_tag.GetLetters() + " has no file of its own");
        return;
    }
    std::ifstream source(FindPathIgnoringCase(path).GetCharPtr(), std::ios::binary);
    if (!source) {
        LogColorFailure("could not read " + path);
        return;
    }
    std::string content;
    for (std::string line; std::getline(source, line);)
        content += (SetsKey(line, "color") ? FormatColorLine(GetColor(0)) : line) + "\n";
    if (source.bad()) {
        LogColorFailure("could not read " + path);
        return;
    }
    CByteBuffer bytes;
    bytes.Append(content.data(), static_cast<int>(content.size()));
    try {
        WriteSaveGameContent(bytes, path);
    } catch (const CFileException& failure) {
        LogColorFailure(failure.GetText());
    }
}
