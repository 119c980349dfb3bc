/*
 * Parses text .x files into either one joined mesh or a hierarchy of frames, mesh containers, skin
 * weights and animations. The bytes pass a header check, then one forward pass of CXFileParser,
 * whose readers call one another as the objects nest. Each mesh is gathered as raw lists, then
 * made into vertices and into triangles sorted by material, which JoinSubsets lays out as one
 * index list. A set m_hierarchy selects the second form, where frames keep their transforms
 * instead of applying them to the vertices. A refusal returns false up the whole chain and leaves
 * the result empty.
 */
#include "morvanelib/graphics/xfilemesh.h"
#include "morvanelib/graphics/xfilehierarchy.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "morvanelib/core/exception.h"
#include "morvanelib/core/numberscan.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/discfile.h"

namespace
{
constexpr std::size_t kHeaderSize = 16;
// ReadFloat's buffer is one byte longer than this, for the closing zero, so the limit in
// IsNumberText is what keeps its copy within bounds.
constexpr int kLongestNumber = 63;
// Frames nest no deeper: a file past it is refused rather than the stack.
constexpr int kDeepestFrame = 64;

enum class EXToken
{
    kEnd,
    kOpen,
    kClose,
    kWord,
    kString
};

// Commas and semicolons count as white space, so "1.0;2.0;3.0;," reads as three plain numbers. The
// grammar's punctuation is therefore never checked; the counts written in the file decide where a
// list ends.
bool IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == ';';
}

bool EndsWord(char c)
{
    // strchr also finds the closing zero of its own string, so a zero byte has to be ruled out
    // first or it would end a word.
    return IsSeparator(c) || (c != '\0' && std::strchr("{}\"<#", c) != nullptr);
}

// Looks at the characters only, not at their order: "1e-5" passes and "nan" does not, while "--5"
// passes here and is left for ReadDecimalDouble to judge.
bool IsNumberText(std::string_view text)
{
    return !text.empty() && text.size() <= kLongestNumber &&
           text.find_first_not_of("0123456789+-.eE") == std::string_view::npos;
}

bool EqualsIgnoringCase(std::string_view text, std::string_view other)
{
    return text.size() == other.size() && std::equal(text.begin(), text.end(), other.begin(), [](char a, char b) {
               // tolower is undefined for negative values other than EOF, which a plain char above
               // 127 can be, hence the casts.
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// The raw lists of one Mesh object, as its indices point into them.
struct CXRawMesh
{
    std::vector<glm::vec3> positions;
    // The corners of all faces run on in one list, and the sizes tell where each face ends: sizes
    // 3 and 4 cover corners 0 to 2 and 3 to 6. The list of normal corners, when filled, runs
    // parallel to that of the face corners.
    std::vector<int> faceSizes;
    std::vector<std::uint32_t> faceCorners;
    std::vector<glm::vec3> normals;
    std::vector<std::uint32_t> normalCorners;
    std::vector<float> textureCoordinates;
    // One entry per face, each an index into the materials below; it may be shorter than the list
    // of faces.
    std::vector<std::uint32_t> faceMaterials;
    std::vector<CXFileMaterial> materials;
    // Their vertices are positions of this list until the mesh is added.
    std::vector<CXFileSkinWeights> bones;
};

// The number of floats a key holds by the key's type.
int GetKeyValueCount(int keyType)
{
    switch (keyType)
    {
    case 0:
        return 4;
    case 1:
    case 2:
        return 3;
    case 4:
        return 16;
    // ReadAnimationKey refuses these types itself, so the zero never reaches ReadKeys.
    default:
        return 0;
    }
}

// ReadObject, ReadAnimationSet and ReadTicksPerSecond start just after the type word and open the
// object themselves; the other readers of an object start after its opening brace. Whoever reads
// an object also takes its closing brace, so the caller's loop goes on with the next token.
// ReadFaces and ReadKeys read only a part of an object and leave the brace alone.
class CXFileParser
{
public:
    CXFileParser(const char* begin, const char* end) : m_position(begin), m_end(end) {}

    bool Parse(CXFileMesh& mesh);
    bool Parse(CXFileHierarchy& hierarchy);
    const CString& GetError() const { return m_error; }

private:
    EXToken Next();
    EXToken Peek();
    void SkipSeparators();
    bool Fail(const char* text);
    bool Expect(EXToken token, const char* text);
    bool OpenObject();
    bool OpenNamedObject(CString& name);
    bool SkipBlock();
    bool ReadFloat(float& value);
    bool ReadFloats(float* values, int count);
    bool ReadCount(int& count, int numbersPerItem);
    bool ReadIndex(int limit, std::uint32_t& index);

    bool ReadObject(std::string_view type, int depth);
    bool ReadFrame(int depth);
    bool ReadMaterial(CXFileMaterial& material);
    bool ReadMesh(const CString& name);
    bool ReadFaces(CXRawMesh& raw);
    bool ReadNormals(CXRawMesh& raw);
    bool ReadTextureCoordinates(CXRawMesh& raw);
    bool ReadMaterialList(CXRawMesh& raw);
    bool ReadSkinWeights(CXRawMesh& raw);
    bool ReadAnimationSet();
    bool ReadAnimation(CXFileAnimation& animation);
    bool ReadAnimationKey(CXFileAnimation& animation);
    template <typename TValue>
    bool ReadKeys(std::vector<CXFileKey<TValue>>& keys, int valueCount);
    bool ReadTicksPerSecond();
    void AddMesh(CXRawMesh& raw);
    void AddContainer(CXRawMesh& raw, const CString& name);
    void MoveVertices(std::size_t first, const glm::mat4& transform);
    void JoinSubsets();

    const char* m_position;
    const char* m_end;
    int m_line = 1;
    // Points into the file's bytes and is replaced by the next word or quoted text, also by one
    // that was only peeked at. Copy it before reading on if it is needed later.
    std::string_view m_text;
    CString m_error;
    CXFileMesh* m_mesh = nullptr;
    CXFileHierarchy* m_hierarchy = nullptr;
    // Index of the frame whose block is being read, zero being the root. New frames take it as
    // their parent, and meshes are hung on it.
    int m_frame = 0;
    // The raw position each vertex made by AddMesh came from.
    std::vector<std::uint32_t> m_vertexSources;
    // Filled as the pass meets materials outside a mesh's list, so a reference finds only those
    // that stand before it in the file.
    std::map<std::string, CXFileMaterial> m_namedMaterials;
    // One list of vertex indices for each material of m_mesh, under the same index, three to a
    // triangle.
    std::vector<std::vector<std::uint32_t>> m_materialTriangles;
};

void CXFileParser::SkipSeparators()
{
    while (m_position < m_end)
    {
        const char c = *m_position;
        if (c == '#' || (c == '/' && m_position + 1 < m_end && m_position[1] == '/'))
        {
            // The newline is left for the separator branch, which counts it.
            while (m_position < m_end && *m_position != '\n')
                ++m_position;
        }
        else if (c == '<')
        {
            // A GUID says nothing the reader uses.
            while (m_position < m_end && *m_position != '>')
                m_line += *m_position++ == '\n';
            // Steps over the closing bracket, or adds nothing when the file ended without one.
            m_position += m_position < m_end;
        }
        else if (IsSeparator(c))
        {
            m_line += c == '\n';
            ++m_position;
        }
        else
        {
            return;
        }
    }
}

EXToken CXFileParser::Next()
{
    SkipSeparators();
    if (m_position == m_end)
        return EXToken::kEnd;
    const char* start = m_position;
    if (*start == '{' || *start == '}')
    {
        ++m_position;
        return *start == '{' ? EXToken::kOpen : EXToken::kClose;
    }
    if (*start == '"')
    {
        const char* close = std::find(start + 1, m_end, '"');
        if (close == m_end)
        {
            // The end token returned here looks like a proper end of the file; only m_error tells
            // them apart. The position stays put, so further calls give the same answer.
            Fail("a text without its closing quote");
            return EXToken::kEnd;
        }
        m_text = std::string_view(start + 1, close - start - 1);
        m_line += static_cast<int>(std::count(start, close, '\n'));
        m_position = close + 1;
        return EXToken::kString;
    }
    // Whatever starts here belongs to the word, so every call moves on.
    do
        ++m_position;
    while (m_position < m_end && !EndsWord(*m_position));
    m_text = std::string_view(start, m_position - start);
    return EXToken::kWord;
}

// Position and line are put back, but not m_text or an error. Callers that want the token call
// Next again, which scans the same bytes and sets m_text anew.
EXToken CXFileParser::Peek()
{
    const char* position = m_position;
    const int line = m_line;
    const EXToken token = Next();
    m_position = position;
    m_line = line;
    return token;
}

bool CXFileParser::Fail(const char* text)
{
    // The first message is the one nearest the cause. Outer readers may call this again on the way
    // out, and their more general text is dropped. The result is false so that callers can return
    // it directly.
    if (m_error.IsEmpty())
        m_error = CString("line ") + CString::FromInt(m_line) + ": " + text;
    return false;
}

bool CXFileParser::Expect(EXToken token, const char* text)
{
    return Next() == token || Fail(text);
}

// After the object's type: an optional name, then its opening brace.
bool CXFileParser::OpenObject()
{
    if (Peek() == EXToken::kWord)
        Next();
    return Expect(EXToken::kOpen, "an object's { expected");
}

bool CXFileParser::OpenNamedObject(CString& name)
{
    // Peek only tests for a name; the second call takes it and leaves it in m_text. Without a name
    // the caller's string stays as it was.
    if (Peek() == EXToken::kWord && Next() == EXToken::kWord)
        name = CString(m_text.data(), static_cast<int>(m_text.size()));
    return Expect(EXToken::kOpen, "an object's { expected");
}

// After an opening brace, up to and with its closing one.
bool CXFileParser::SkipBlock()
{
    // Counts the opening brace already taken. Braces inside quoted text do not disturb the count,
    // as Next returns such text as a single token.
    int depth = 1;
    while (depth > 0)
    {
        const EXToken token = Next();
        if (token == EXToken::kEnd)
            return Fail("the file ends inside an object");
        depth += token == EXToken::kOpen ? 1 : token == EXToken::kClose ? -1 : 0;
    }
    return true;
}

bool CXFileParser::ReadFloat(float& value)
{
    if (Next() != EXToken::kWord || !IsNumberText(m_text))
        return Fail("a number expected");
    // The word lies inside the file's bytes with no closing zero after it, so it is copied to
    // where one can be added.
    char text[kLongestNumber + 1];
    m_text.copy(text, m_text.size());
    text[m_text.size()] = '\0';
    double number = 0.0;
    if (!ReadDecimalDouble(text, number))
        return Fail("a number expected");
    value = static_cast<float>(number);
    return true;
}

bool CXFileParser::ReadFloats(float* values, int count)
{
    for (int index = 0; index < count; ++index)
    {
        if (!ReadFloat(values[index]))
            return false;
    }
    return true;
}

// Each number takes a byte at least, so a count the rest of the file cannot
// hold is refused before anything is made for it.
bool CXFileParser::ReadCount(int& count, int numbersPerItem)
{
    // Nine digits at most keep the value within a 32-bit int, and a sign is refused because it is
    // not a digit, so a count is never negative.
    if (Next() != EXToken::kWord || m_text.empty() || m_text.size() > 9 ||
        m_text.find_first_not_of("0123456789") != std::string_view::npos)
        return Fail("a count expected");
    count = 0;
    for (char digit : m_text)
        count = count * 10 + (digit - '0');
    const auto rest = static_cast<std::size_t>(m_end - m_position);
    // For example, 100 positions of three numbers need at least 300 more bytes. Callers resize
    // their lists straight from the count, so this must come before they do.
    if (static_cast<std::size_t>(count) * static_cast<std::size_t>(numbersPerItem) > rest)
        return Fail("a count past the end of the file");
    return true;
}

bool CXFileParser::ReadIndex(int limit, std::uint32_t& index)
{
    int value = 0;
    // With no numbers per item the test against the rest of the file always passes, which suits an
    // index: its size says nothing about what follows.
    if (!ReadCount(value, 0))
        return false;
    if (value >= limit)
        return Fail("an index past its list");
    index = static_cast<std::uint32_t>(value);
    return true;
}

bool CXFileParser::Parse(CXFileHierarchy& hierarchy)
{
    m_hierarchy = &hierarchy;
    // The root must exist before parsing, because m_frame starts at zero and meshes outside any
    // frame are added to that entry.
    hierarchy.frames.emplace_back();
    // ReadFrame asks m_mesh for its vertex count in this form too, so there must be a mesh. It
    // stays empty, as AddContainer points m_mesh at the container's own mesh while vertices are
    // made.
    CXFileMesh unused;
    return Parse(unused);
}

bool CXFileParser::Parse(CXFileMesh& mesh)
{
    m_mesh = &mesh;
    while (true)
    {
        const EXToken token = Next();
        if (token == EXToken::kEnd)
            break;
        if (token != EXToken::kWord)
            return Fail("an object expected");
        if (!ReadObject(m_text, 0))
            return false;
    }
    // An unclosed quote also ends the loop as if the file were over, and this is where it is
    // refused.
    if (!m_error.IsEmpty())
        return false;
    // Only now are the triangle lists complete, as each mesh read adds its own.
    JoinSubsets();
    return true;
}

// The type is a copy of the view in m_text, so it still names the object's word after later tokens
// have replaced m_text.
bool CXFileParser::ReadObject(std::string_view type, int depth)
{
    if (type == "Frame")
    {
        CString name;
        if (!OpenNamedObject(name))
            return false;
        if (m_hierarchy)
        {
            // The frame is added before its contents are read. That puts parents ahead of their
            // children and lets ReadFrame take the last entry as its own.
            m_hierarchy->frames.emplace_back();
            m_hierarchy->frames.back().name = name;
            m_hierarchy->frames.back().parent = m_frame;
        }
        return ReadFrame(depth + 1);
    }
    if (type == "Mesh")
    {
        CString name;
        return OpenNamedObject(name) && ReadMesh(name);
    }
    if (m_hierarchy && type == "AnimationSet")
        return ReadAnimationSet();
    if (m_hierarchy && type == "AnimTicksPerSecond")
        return ReadTicksPerSecond();
    if (type == "Material")
    {
        std::string name;
        if (Peek() == EXToken::kWord && Next() == EXToken::kWord)
            name = std::string(m_text);
        CXFileMaterial material;
        if (!Expect(EXToken::kOpen, "a material's { expected") || !ReadMaterial(material))
            return false;
        // A later material of the same name replaces the earlier one, but meshes already read keep
        // theirs, since the list holds copies.
        m_namedMaterials[name] = material;
        return true;
    }
    // Templates and objects the reader has no use for.
    return OpenObject() && SkipBlock();
}

bool CXFileParser::ReadFrame(int depth)
{
    // A frame outside any other has depth 1, so 64 levels are read and the 65th is refused.
    if (depth > kDeepestFrame)
        return Fail("frames nested too deep");
    // Vertices from here to the end of the list come from this frame and the frames inside it. An
    // inner frame has applied its transform by the time the outer one closes, so the outer one
    // acts on the result: a point at 0, moved by 1 inside a frame moved by 10, ends at 11.
    const std::size_t first = m_mesh->vertices.size();
    const int outer = m_frame;
    if (m_hierarchy)
        m_frame = static_cast<int>(m_hierarchy->frames.size()) - 1;
    glm::mat4 transform(1.0f);
    while (true)
    {
        const EXToken token = Next();
        if (token == EXToken::kClose)
            break;
        // A bare brace opens a reference to another object, which is passed over; the test for a
        // word below then goes on to the next token.
        if (token == EXToken::kOpen && !SkipBlock())
            return false;
        if (token == EXToken::kEnd || token == EXToken::kString)
            return Fail("a frame's } expected");
        if (token != EXToken::kWord)
            continue;
        if (m_text == "FrameTransformMatrix")
        {
            // The file writes the matrix row by row for row vectors. Read straight into glm's
            // column order it becomes the transpose, which is the form for column vectors, so
            // nothing needs turning round.
            if (!OpenObject() || !ReadFloats(glm::value_ptr(transform), 16) ||
                !Expect(EXToken::kClose, "a transform's } expected"))
                return false;
        }
        else if (!ReadObject(m_text, depth))
        {
            return false;
        }
    }
    // Looked up by index again, because frames read inside this one may have moved the vector's
    // contents.
    if (m_hierarchy)
        m_hierarchy->frames[m_frame].transform = transform;
    else
        MoveVertices(first, transform);
    // Frames and meshes that follow belong to the enclosing frame again.
    m_frame = outer;
    return true;
}

bool CXFileParser::ReadMaterial(CXFileMaterial& material)
{
    if (!ReadFloats(glm::value_ptr(material.diffuse), 4) || !ReadFloat(material.power) ||
        !ReadFloats(glm::value_ptr(material.specular), 3) || !ReadFloats(glm::value_ptr(material.emissive), 3))
        return false;
    while (true)
    {
        const EXToken token = Next();
        if (token == EXToken::kClose)
            return true;
        if (token != EXToken::kWord)
            return Fail("a material's } expected");
        // Only this type name is matched without regard to case, so TextureFileName is taken as
        // well. With several of them the last one stays.
        if (!EqualsIgnoringCase(m_text, "TextureFilename"))
        {
            if (!OpenObject() || !SkipBlock())
                return false;
            continue;
        }
        if (!OpenObject() || !Expect(EXToken::kString, "a texture file name expected"))
            return false;
        material.textureFile = CString(m_text.data(), static_cast<int>(m_text.size()));
        if (!Expect(EXToken::kClose, "a texture file name's } expected"))
            return false;
    }
}

bool CXFileParser::ReadMesh(const CString& name)
{
    CXRawMesh raw;
    int vertexCount = 0;
    if (!ReadCount(vertexCount, 3))
        return false;
    raw.positions.resize(vertexCount);
    // Relies on glm::vec3 being three floats without padding. The faces come right after, since
    // their indices are checked against the number of positions.
    if (!ReadFloats(reinterpret_cast<float*>(raw.positions.data()), vertexCount * 3) || !ReadFaces(raw))
        return false;
    // The inner objects may come in any order, as each is checked only against the positions and
    // faces read above.
    while (true)
    {
        const EXToken token = Next();
        if (token == EXToken::kClose)
            break;
        if (token != EXToken::kWord)
            return Fail("a mesh's } expected");
        bool read = true;
        if (m_text == "MeshNormals")
            read = OpenObject() && ReadNormals(raw);
        else if (m_text == "MeshTextureCoords")
            read = OpenObject() && ReadTextureCoordinates(raw);
        else if (m_text == "MeshMaterialList")
            read = OpenObject() && ReadMaterialList(raw);
        else if (m_hierarchy && m_text == "SkinWeights")
            read = OpenObject() && ReadSkinWeights(raw);
        else
            read = OpenObject() && SkipBlock();
        if (!read)
            return false;
    }
    if (m_hierarchy)
        AddContainer(raw, name);
    else
        AddMesh(raw);
    return true;
}

bool CXFileParser::ReadFaces(CXRawMesh& raw)
{
    int faceCount = 0;
    // A face takes four numbers at least: its size and three corners.
    if (!ReadCount(faceCount, 4))
        return false;
    raw.faceSizes.resize(faceCount);
    for (int& size : raw.faceSizes)
    {
        if (!ReadCount(size, 1))
            return false;
        if (size < 3)
            return Fail("a face of fewer than three corners");
        for (int corner = 0; corner < size; ++corner)
        {
            std::uint32_t index = 0;
            if (!ReadIndex(static_cast<int>(raw.positions.size()), index))
                return false;
            raw.faceCorners.push_back(index);
        }
    }
    return true;
}

bool CXFileParser::ReadNormals(CXRawMesh& raw)
{
    int normalCount = 0;
    if (!ReadCount(normalCount, 3))
        return false;
    raw.normals.resize(normalCount);
    if (!ReadFloats(reinterpret_cast<float*>(raw.normals.data()), normalCount * 3))
        return false;
    int faceCount = 0;
    if (!ReadCount(faceCount, 4))
        return false;
    if (faceCount != static_cast<int>(raw.faceSizes.size()))
        return Fail("normal faces other than the mesh's");
    // A second block of normals replaces the first instead of adding to it, which would put the
    // corners out of step with the faces.
    raw.normalCorners.clear();
    for (int size : raw.faceSizes)
    {
        int corners = 0;
        if (!ReadCount(corners, 1))
            return false;
        if (corners != size)
            return Fail("a normal face of other corners than the mesh's");
        for (int corner = 0; corner < size; ++corner)
        {
            std::uint32_t index = 0;
            if (!ReadIndex(normalCount, index))
                return false;
            raw.normalCorners.push_back(index);
        }
    }
    return Expect(EXToken::kClose, "the normals' } expected");
}

bool CXFileParser::ReadTextureCoordinates(CXRawMesh& raw)
{
    int count = 0;
    if (!ReadCount(count, 2))
        return false;
    if (count != static_cast<int>(raw.positions.size()))
        return Fail("texture coordinates other than the vertices");
    raw.textureCoordinates.resize(static_cast<std::size_t>(count) * 2);
    return ReadFloats(raw.textureCoordinates.data(), count * 2) &&
           Expect(EXToken::kClose, "the texture coordinates' } expected");
}

bool CXFileParser::ReadMaterialList(CXRawMesh& raw)
{
    int materialCount = 0;
    int faceCount = 0;
    if (!ReadCount(materialCount, 1) || !ReadCount(faceCount, 1))
        return false;
    // Faces past the list take its last material.
    if (faceCount > static_cast<int>(raw.faceSizes.size()) || (faceCount == 0 && !raw.faceSizes.empty()))
        return Fail("material faces other than the mesh's");
    raw.faceMaterials.resize(faceCount);
    for (std::uint32_t& material : raw.faceMaterials)
    {
        if (!ReadIndex(materialCount, material))
            return false;
    }
    raw.materials.clear();
    while (true)
    {
        const EXToken token = Next();
        if (token == EXToken::kClose)
            break;
        if (token == EXToken::kOpen)
        {
            if (Next() != EXToken::kWord)
                return Fail("a material's name expected");
            const auto named = m_namedMaterials.find(std::string(m_text));
            if (named == m_namedMaterials.end())
                return Fail("a material of no such name");
            // Copied, so that each mesh has its own list of materials whether they were written in
            // place or by reference.
            raw.materials.push_back(named->second);
            if (!Expect(EXToken::kClose, "a reference's } expected"))
                return false;
            continue;
        }
        if (token != EXToken::kWord)
            return Fail("a material list's } expected");
        if (m_text != "Material")
        {
            if (!OpenObject() || !SkipBlock())
                return false;
            continue;
        }
        raw.materials.emplace_back();
        if (!OpenObject() || !ReadMaterial(raw.materials.back()))
            return false;
    }
    // The faces' indices were checked against the written count, so they fit this list only if
    // both agree.
    if (static_cast<int>(raw.materials.size()) != materialCount)
        return Fail("materials other than the list's count");
    return true;
}

// Corners sharing a position and a normal share a vertex; faces are fans.
void CXFileParser::AddMesh(CXRawMesh& raw)
{
    // Face materials count from zero in each mesh. After a mesh of two materials, index 1 of the
    // next one means entry 3 of the joined list.
    const auto materialBase = static_cast<std::uint32_t>(m_mesh->materials.size());
    if (raw.materials.empty())
    {
        // A mesh without materials gets a default one for all its faces, so every triangle has a
        // list to go to.
        raw.materials.emplace_back();
        raw.faceMaterials.assign(1, 0);
    }
    m_mesh->materials.insert(m_mesh->materials.end(), raw.materials.begin(), raw.materials.end());
    m_materialTriangles.resize(m_mesh->materials.size());
    const bool hasNormals = !raw.normalCorners.empty();
    const bool hasCoordinates = !raw.textureCoordinates.empty();
    // Made anew for each mesh, because the raw indices start from zero again.
    std::unordered_map<std::uint64_t, std::uint32_t> made;
    std::vector<std::uint32_t> corners;
    std::size_t next = 0;
    for (std::size_t face = 0; face < raw.faceSizes.size(); ++face)
    {
        corners.clear();
        for (int corner = 0; corner < raw.faceSizes[face]; ++corner, ++next)
        {
            const std::uint32_t position = raw.faceCorners[next];
            const std::uint32_t normal = hasNormals ? raw.normalCorners[next] : 0;
            // Position 7 with normal 3 gives 7 in the upper half and 3 in the lower. A cube of 8
            // positions and 6 normals thus becomes 24 vertices. Texture coordinates belong to
            // positions and need no part in the key.
            const std::uint64_t key = (static_cast<std::uint64_t>(position) << 32) | normal;
            // The current vertex count is the index a new vertex will get. For a known pair
            // nothing is inserted, and the index found is the earlier one.
            const auto [found, added] = made.emplace(key, static_cast<std::uint32_t>(m_mesh->vertices.size()));
            if (added)
            {
                CXFileVertex vertex{};
                std::memcpy(vertex.position, glm::value_ptr(raw.positions[position]), sizeof(vertex.position));
                if (hasNormals)
                    std::memcpy(vertex.normal, glm::value_ptr(raw.normals[normal]), sizeof(vertex.normal));
                if (hasCoordinates)
                {
                    vertex.u = raw.textureCoordinates[position * 2];
                    vertex.v = raw.textureCoordinates[position * 2 + 1];
                }
                m_mesh->vertices.push_back(vertex);
            }
            if (added)
                m_vertexSources.push_back(position);
            corners.push_back(found->second);
        }
        // With one material listed for 12 faces, every face takes entry 0. The list has an entry
        // whenever there are faces: ReadMaterialList refuses an empty one, and the default above
        // supplies one.
        const std::size_t listed = std::min(face, raw.faceMaterials.size() - 1);
        std::vector<std::uint32_t>& triangles = m_materialTriangles[materialBase + raw.faceMaterials[listed]];
        // Corners 0 to 4 give the triangles 0 1 2, 0 2 3 and 0 3 4, in the winding of the face.
        for (std::size_t corner = 1; corner + 1 < corners.size(); ++corner)
            triangles.insert(triangles.end(), {corners[0], corners[corner], corners[corner + 1]});
    }
}

// The container's mesh is made by the joined mesh's own steps, so that both
// forms split and order vertices alike.
void CXFileParser::AddContainer(CXRawMesh& raw, const CString& name)
{
    CXFileMeshContainer container;
    container.name = name;
    CXFileMesh* joined = m_mesh;
    std::vector<std::vector<std::uint32_t>> joinedTriangles;
    // Sets the outer lists aside so that this mesh starts from none and its subsets count from
    // zero. The second swap puts them back, and the container's own lists go with the local
    // variable.
    m_materialTriangles.swap(joinedTriangles);
    m_mesh = &container.mesh;
    // An entry's place must equal its vertex's index in the container's mesh, so the list has to
    // start empty.
    m_vertexSources.clear();
    AddMesh(raw);
    JoinSubsets();
    m_mesh = joined;
    m_materialTriangles.swap(joinedTriangles);
    // The reverse of m_vertexSources: for each raw position, the vertices split from it. If
    // position 5 became three vertices, a weight of 0.4 on it becomes three entries of 0.4; a
    // position no face uses gives none.
    std::vector<std::vector<std::uint32_t>> madeFrom(raw.positions.size());
    for (std::size_t vertex = 0; vertex < m_vertexSources.size(); ++vertex)
        madeFrom[m_vertexSources[vertex]].push_back(static_cast<std::uint32_t>(vertex));
    for (CXFileSkinWeights& bone : raw.bones)
    {
        CXFileSkinWeights moved;
        moved.frameName = bone.frameName;
        moved.offset = bone.offset;
        for (std::size_t entry = 0; entry < bone.vertices.size(); ++entry)
        {
            for (std::uint32_t vertex : madeFrom[bone.vertices[entry]])
            {
                moved.vertices.push_back(vertex);
                moved.weights.push_back(bone.weights[entry]);
            }
        }
        container.bones.push_back(std::move(moved));
    }
    // The size before the container is added is the index it will have, so this line must stay
    // ahead of the next.
    m_hierarchy->frames[m_frame].containers.push_back(static_cast<int>(m_hierarchy->containers.size()));
    m_hierarchy->containers.push_back(std::move(container));
}

bool CXFileParser::ReadSkinWeights(CXRawMesh& raw)
{
    CXFileSkinWeights bone;
    if (!Expect(EXToken::kString, "a bone's frame name expected"))
        return false;
    // Kept as text and not looked up, so the frame may stand later in the file, or be absent from
    // it.
    bone.frameName = CString(m_text.data(), static_cast<int>(m_text.size()));
    int count = 0;
    // Two numbers per entry, though not side by side: all the indices come first, then all the
    // weights, then the sixteen of the matrix.
    if (!ReadCount(count, 2))
        return false;
    bone.vertices.resize(count);
    for (std::uint32_t& vertex : bone.vertices)
    {
        if (!ReadIndex(static_cast<int>(raw.positions.size()), vertex))
            return false;
    }
    bone.weights.resize(count);
    if (!ReadFloats(bone.weights.data(), count) || !ReadFloats(glm::value_ptr(bone.offset), 16) ||
        !Expect(EXToken::kClose, "the skin weights' } expected"))
        return false;
    raw.bones.push_back(std::move(bone));
    return true;
}

bool CXFileParser::ReadTicksPerSecond()
{
    float ticks = 0.0f;
    if (!OpenObject() || !ReadFloat(ticks) || !Expect(EXToken::kClose, "the ticks' } expected"))
        return false;
    if (ticks <= 0.0f)
        return Fail("ticks per second not above 0");
    m_hierarchy->ticksPerSecond = ticks;
    return true;
}

bool CXFileParser::ReadAnimationSet()
{
    CXFileAnimationSet set;
    if (!OpenNamedObject(set.name))
        return false;
    while (true)
    {
        const EXToken token = Next();
        if (token == EXToken::kClose)
            break;
        if (token != EXToken::kWord)
            return Fail("an animation set's } expected");
        if (m_text != "Animation")
        {
            if (!OpenObject() || !SkipBlock())
                return false;
            continue;
        }
        // Read in place inside the local set, which joins the hierarchy only once its closing
        // brace has been reached.
        set.animations.emplace_back();
        if (!OpenObject() || !ReadAnimation(set.animations.back()))
            return false;
    }
    m_hierarchy->animationSets.push_back(std::move(set));
    return true;
}

// The frame is named by a reference in braces; options are skipped.
bool CXFileParser::ReadAnimation(CXFileAnimation& animation)
{
    while (true)
    {
        const EXToken token = Next();
        if (token == EXToken::kClose)
            return true;
        if (token == EXToken::kOpen)
        {
            if (Next() != EXToken::kWord)
                return Fail("an animated frame's name expected");
            animation.frameName = CString(m_text.data(), static_cast<int>(m_text.size()));
            if (!Expect(EXToken::kClose, "a reference's } expected"))
                return false;
            continue;
        }
        if (token != EXToken::kWord)
            return Fail("an animation's } expected");
        const bool read = m_text == "AnimationKey" ? OpenObject() && ReadAnimationKey(animation)
                                                   : OpenObject() && SkipBlock();
        if (!read)
            return false;
    }
}

bool CXFileParser::ReadAnimationKey(CXFileAnimation& animation)
{
    int keyType = 0;
    // A type is no amount of anything, so it is not held against the rest of the file.
    if (!ReadCount(keyType, 0))
        return false;
    const int values = GetKeyValueCount(keyType);
    bool read = false;
    if (keyType == 0)
        read = ReadKeys(animation.rotations, values);
    else if (keyType == 1)
        read = ReadKeys(animation.scales, values);
    else if (keyType == 2)
        read = ReadKeys(animation.positions, values);
    else if (keyType == 4)
        read = ReadKeys(animation.matrices, values);
    else
        return Fail("a key of an unknown type");
    return read && Expect(EXToken::kClose, "an animation key's } expected");
}

// A rotation is written w first.
template <typename TValue>
bool CXFileParser::ReadKeys(std::vector<CXFileKey<TValue>>& keys, int valueCount)
{
    int count = 0;
    // Each key has a time, a count and its values: a rotation takes six numbers, 1 + 1 + 4.
    if (!ReadCount(count, valueCount + 2))
        return false;
    keys.resize(count);
    for (CXFileKey<TValue>& key : keys)
    {
        int written = 0;
        float values[16];
        if (!ReadFloat(key.time) || !ReadCount(written, 1))
            return false;
        // The written count must match the type, as the copy below takes exactly that type's
        // values. The largest, a matrix, fills the array of sixteen.
        if (written != valueCount)
            return Fail("a key of another number of values than its type");
        if (!ReadFloats(values, valueCount))
            return false;
        // The constructor takes w first, but glm by default stores x first, so copying the bytes
        // as for the other types would mix up the parts.
        if constexpr (std::is_same_v<TValue, glm::quat>)
            key.value = glm::quat(values[0], values[1], values[2], values[3]);
        else
            std::memcpy(glm::value_ptr(key.value), values, sizeof(key.value));
    }
    return true;
}

// Normals turn by the inverse transpose, so that a scaled frame keeps them
// upright on their faces.
void CXFileParser::MoveVertices(std::size_t first, const glm::mat4& transform)
{
    // With a scale of 2 along x, a normal's x is halved while a position's x is doubled.
    const glm::mat3 normalTransform = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (std::size_t index = first; index < m_mesh->vertices.size(); ++index)
    {
        CXFileVertex& vertex = m_mesh->vertices[index];
        const glm::vec4 position = transform * glm::vec4(glm::make_vec3(vertex.position), 1.0f);
        std::memcpy(vertex.position, glm::value_ptr(position), sizeof(vertex.position));
        const glm::vec3 normal = normalTransform * glm::make_vec3(vertex.normal);
        const float length = glm::length(normal);
        // A mesh without normals has zeros here; they stay zero, where a division by the length
        // would make them NaN.
        const glm::vec3 unit = length > 0.0f ? normal / length : normal;
        std::memcpy(vertex.normal, glm::value_ptr(unit), sizeof(vertex.normal));
    }
}

// Each material gets its subset, even one without triangles, so that a subset and its material
// share an index. Lists of 2 and 3 triangles give subsets starting at index 0 and 6, with 15
// indices in all.
void CXFileParser::JoinSubsets()
{
    for (const std::vector<std::uint32_t>& triangles : m_materialTriangles)
    {
        m_mesh->subsets.push_back(
            {static_cast<int>(m_mesh->indices.size()), static_cast<int>(triangles.size() / 3)});
        m_mesh->indices.insert(m_mesh->indices.end(), triangles.begin(), triangles.end());
    }
}

// "xof", the version, the form and the float size.
bool CheckHeader(const char* data, std::size_t size, CString& error)
{
    // The size is tested first, since the comparisons read up to the sixteenth byte. The version
    // at bytes 4 to 7 is not looked at.
    if (size < kHeaderSize || std::memcmp(data, "xof ", 4) != 0)
    {
        error = "not an .x file";
        return false;
    }
    if (std::memcmp(data + 8, "txt ", 4) != 0)
    {
        error = "not the text form of .x files";
        return false;
    }
    // Both sizes are accepted and then treated alike, because numbers written as text read the
    // same way for either.
    if (std::memcmp(data + 12, "0032", 4) != 0 && std::memcmp(data + 12, "0064", 4) != 0)
    {
        error = "floats of an unknown size";
        return false;
    }
    return true;
}
} // namespace

namespace
{
// Either form: the parser fills what it is given, which stays empty on a
// refusal.
template <typename TResult>
bool ReadXFile(const std::uint8_t* data, std::size_t size, TResult& result, CString& error)
{
    // Emptied before anything is checked, so that a refused header leaves nothing of an earlier
    // read.
    result = TResult();
    const auto* text = reinterpret_cast<const char*>(data);
    if (!CheckHeader(text, size, error))
        return false;
    CXFileParser parser(text + kHeaderSize, text + size);
    if (parser.Parse(result))
        return true;
    error = parser.GetError();
    // Drops whatever was read before the error; callers never see half a file.
    result = TResult();
    return false;
}
} // namespace

bool ReadXFileHierarchy(const std::uint8_t* data, std::size_t size, CXFileHierarchy& hierarchy, CString& error)
{
    return ReadXFile(data, size, hierarchy, error);
}

bool ReadXFileMesh(const std::uint8_t* data, std::size_t size, CXFileMesh& mesh, CString& error)
{
    return ReadXFile(data, size, mesh, error);
}

bool ReadXFileBytes(const CString& fileName, CByteBuffer& bytes, CString& error)
{
    try
    {
        // Failures to open and to read both end in the same message when they come as a
        // CException; other exceptions pass on to the caller.
        CDiscFile file(fileName, 0, false);
        file.ReadIntoBuffer(bytes);
    }
    catch (const CException&)
    {
        error = "cannot be opened";
        return false;
    }
    return true;
}

CString GetXFileFolder(const CString& path)
{
    // Paths may mix both separators, and the greater index is the last of either kind. The
    // separator stays in the result, so a file name can be added directly: "a\b/c.x" gives "a\b/".
    int separator = path.ReverseFind('\\', -1);
    separator = std::max(separator, path.ReverseFind('/', -1));
    return path.Mid(0, separator + 1);
}
