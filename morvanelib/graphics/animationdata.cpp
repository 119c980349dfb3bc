/*
 * Turns the keyed text of a vertex-animated model into frames and writes them back. The token
 * reader hands each field to ReadField by key; a frame field builds a new CAnimationFrame, which
 * reads its own fields the same way, and keys not handled here go on to CPersistent. Counts in the
 * text are only stored as declared, while the real sizes come from the arrays and the frame list.
 */
#include "morvanelib/graphics/animationdata.h"

#include <utility>

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"

namespace
{
constexpr int kMatrixFloats = 16;
constexpr int kLowSixteenBits = 0xFFFF;
} // namespace

CAnimationFrame::CAnimationFrame(CArray<float> vertices, CArray<unsigned short> indices, int triangles,
                                 std::map<CString, glm::mat4> locators)
    : m_indices(std::move(indices)), m_triangles(triangles), m_vertices(std::move(vertices)),
      m_locators(std::move(locators))
{
    // Set in the body because m_declaredVertices is declared before m_vertices, so an initialiser
    // would count an array not yet built. 27 floats give 3 vertices.
    m_declaredVertices = GetVertexCount();
}

void CAnimationFrame::ReadField(CTokenReader& reader, int key)
{
    switch (key)
    {
    case kKeywordQvra:
        // The nested object is read into this same frame, so its fields land beside those already
        // read.
        return reader.ReadObject(this);
    case kKeywordStance:
        return reader.ReadInt(m_stance);
    case kKeywordIndices: {
        CArray<int> values;
        reader.ReadIntVectorAppend(values);
        // Indices are appended and cut to their low 16 bits: 65537 becomes 1 and -1 becomes 65535.
        for (int value : values)
            m_indices.Add(static_cast<unsigned short>(value & kLowSixteenBits));
        return;
    }
    case kKeywordNoOfTriangles:
        return reader.ReadInt(m_triangles);
    case kKeywordNoOfVertices:
        return reader.ReadInt(m_declaredVertices);
    case kKeywordVertices:
        return reader.ReadFloatVectorAppend(m_vertices);
    case kKeywordLocatorname:
        return reader.ReadString(m_locatorName);
    case kKeywordLocatormatrix:
        // The matrix is stored under the last name read, so locatorname has to come before its
        // locatormatrix.
        return ReadLocatorMatrix(reader);
    default:
        CPersistent::ReadField(reader, key);
    }
}

// Row by row; a short matrix keeps the identity's values for the rest.
void CAnimationFrame::ReadLocatorMatrix(CTokenReader& reader)
{
    CArray<float> values;
    reader.ReadFloatVectorAppend(values);
    if (values.GetSize() != kMatrixFloats)
        reader.LogProblem("A locatormatrix of " + CString::FromInt(values.GetSize()) + " values instead of 16");
    glm::mat4 matrix(1.0f);
    // Each group of four values fills one glm column, so value 12 lands in matrix[3][0], the x of
    // the translation. Values past the sixteenth are ignored.
    for (int index = 0; index < values.GetSize() && index < kMatrixFloats; ++index)
        matrix[index / 4][index % 4] = values.GetAt(index);
    m_locators[m_locatorName] = matrix;
}

void CAnimationFrame::WriteFields(CTokenWriter& writer)
{
    writer.WriteInt(kKeywordNoOfTriangles, m_triangles);
    writer.WriteInt(kKeywordNoOfVertices, m_declaredVertices);
    writer.WriteInt(kKeywordStance, m_stance);
    writer.WriteShortVector(kKeywordIndices, m_indices);
    writer.WriteFloatVector(kKeywordVertices, m_vertices);
}

const glm::mat4& CAnimationFrame::GetLocator(const CString& name)
{
    // Asking for an unknown name also stores it, so HasLocator is true for it afterwards. Map
    // nodes do not move, so the reference survives later insertions.
    return m_locators.try_emplace(name, glm::mat4(1.0f)).first->second;
}

void CAnimationData::ReadField(CTokenReader& reader, int key)
{
    switch (key)
    {
    case kKeywordSpeed:
        return reader.ReadFloat(m_speed);
    case kKeywordVersion:
        return reader.ReadFloat(m_version);
    case kKeywordVersionName:
        return reader.ReadString(m_versionName);
    case kKeywordFrames:
        return reader.ReadInt(m_declaredFrames);
    case kKeywordFrame: {
        // The frame is read in full before the list takes ownership, so file order is kept.
        auto frame = std::make_unique<CAnimationFrame>();
        reader.ReadObject(frame.get());
        m_frames.push_back(std::move(frame));
        return;
    }
    case kKeywordStance:
        return reader.ReadString(m_stance);
    case kKeywordEffectStartFrame: {
        // Read through an int because the member is an unsigned short; only the low 16 bits stay.
        int frame = 0;
        reader.ReadInt(frame);
        m_effectStartFrame = static_cast<unsigned short>(frame & kLowSixteenBits);
        return;
    }
    case kKeywordTextureFile:
        return reader.ReadString(m_textureFile);
    default:
        CPersistent::ReadField(reader, key);
    }
}

void CAnimationData::WriteFields(CTokenWriter& writer)
{
    writer.WriteFloat(kKeywordVersion, m_version);
    writer.WriteString(kKeywordVersionName, m_versionName);
    writer.WriteInt(kKeywordFrames, m_declaredFrames);
    writer.WriteString(kKeywordTextureFile, m_textureFile);
    for (const std::unique_ptr<CAnimationFrame>& frame : m_frames)
        writer.WriteObject(kKeywordFrame, *frame);
}

void CAnimationData::Clear()
{
    // Pointers and references to the frames end here; speed, texture, version and the declared
    // frame count stay.
    m_frames.clear();
    m_effectStartFrame = 0;
}
