/*
 * Parses the text form of a mesh line by line. Vertex records are collected in a local list, and
 * each triangle copies its three corners from that list into the mesh, so a vertex must stand
 * before the triangles that use it. The first bad line ends the read, with the mesh keeping what
 * was added before it.
 */
#include "morvanelib/graphics/textmesh.h"

#include <cmath>

#include "morvanelib/core/numberscan.h"

namespace
{
std::vector<CString> SplitWords(const CString& line)
{
    std::vector<CString> words;
    for (const CString& word : line.Split(' '))
    {
        // Two spaces in a row yield an empty piece, which would upset the word counts checked
        // later.
        if (!word.IsEmpty())
            words.push_back(word);
    }
    return words;
}

bool ReadFloats(const std::vector<CString>& words, float* values, int count)
{
    for (int index = 0; index < count; ++index)
    {
        double value = 0.0;
        // Word 0 is the record's name, so the caller must have made sure of count + 1 words.
        if (!ReadDecimalDouble(words[index + 1].GetCharPtr(), value))
            return false;
        values[index] = static_cast<float>(value);
    }
    return true;
}

bool Fault(CString& error, int line, const char* text)
{
    error = CString("line ") + CString::FromInt(line) + ": " + text;
    return false;
}
} // namespace

bool ReadTextMesh(const CString& text, CTextMesh& mesh, CString& error)
{
    std::vector<CTextMeshVertex> vertices;
    int number = 0;
    for (CString line : text.Split('\n'))
    {
        // Blank and comment lines count too, so the number matches the line in the text.
        ++number;
        line.ReplaceChar('\r', ' ');
        line.ReplaceChar('\t', ' ');
        const std::vector<CString> words = SplitWords(line);
        if (words.empty() || words[0].GetAt(0) == '#')
            continue;
        if (words[0] == "vertex" && words.size() == 9)
        {
            float values[8];
            if (!ReadFloats(words, values, 8))
                return Fault(error, number, "vertex values are no numbers");
            vertices.push_back({{values[0], values[1], values[2]}, {values[3], values[4], values[5]}, values[6], values[7]});
            const float distance = std::sqrt(values[0] * values[0] + values[1] * values[1] + values[2] * values[2]);
            // Covers vertices that no triangle uses as well; a vertex at (3, 4, 0) raises a
            // smaller radius to 5.
            mesh.radius = std::fmax(mesh.radius, distance);
        }
        else if (words[0] == "triangle" && words.size() == 4)
        {
            for (int corner = 1; corner <= 3; ++corner)
            {
                const int index = words[corner].ToInt();
                if (index < 0 || index >= static_cast<int>(vertices.size()))
                    return Fault(error, number, "triangle index past the vertices");
                mesh.triangles.push_back(vertices[index]);
            }
        }
        else
        {
            return Fault(error, number, "unknown record");
        }
    }
    return true;
}
