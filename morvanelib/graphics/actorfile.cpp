/*
 * Turns the tokens of an actor file into plain vectors and then checks them. The block classes
 * take the keys they know and pass the rest to their base, and finished child blocks are appended
 * to their parent in file order. Blocks of the wrong shape are logged and set a broken flag while
 * reading goes on; numbers out of range are stored and left to CheckActorContent. The checks run
 * last because a mesh may stand in the file before the nodes and materials it refers to.
 */
#include "morvanelib/graphics/actorfile.h"

#include <cmath>

#include "morvanelib/core/array.h"
#include "morvanelib/graphics/actortokens.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/persistent.h"
#include "morvanelib/tokens/tokenreader.h"

namespace
{
// Big enough for any unit model; it bounds what a broken file allocates.
constexpr int kMaxVertices = 1 << 20;
// The longest bone palette the skinning effects take.
constexpr int kMaxPaletteSize = 48;
// Sub-mesh indices are 16-bit.
constexpr int kMaxSubMeshVertices = 1 << 16;

// A node or vertex number written as a float; -1 for one no int holds.
int ToIndex(float value)
{
    // The range is tested before the cast, since casting NaN or a float too large for an int is
    // undefined. Fractions are cut, so 3.7 gives 3, while -0.5 and 1048576 give -1. Floats hold
    // every whole number below that limit exactly.
    return std::isfinite(value) && value >= 0.0f && value < static_cast<float>(kMaxVertices) ? static_cast<int>(value)
                                                                                         : -1;
}

class CNodeBlock : public CPersistent
{
public:
    CActorNode node;

    void ReadField(CTokenReader& reader, int key) override
    {
        if (key == kKeywordName)
            return reader.ReadString(node.name);
        // A block without this key keeps the default -1, which marks a root.
        if (key == kKeywordParent)
            return reader.ReadInt(node.parent);
        // The pose reader's result tells whether it took the key; the base gets only those it
        // refused.
        if (!ReadPoseField(reader, key, node.bindPose))
            CPersistent::ReadField(reader, key);
    }
};

// A layer without a type keeps kind 0, which matches none of the kLayer constants.
class CLayerBlock : public CPersistent
{
public:
    CActorMaterialLayer layer;

    void ReadField(CTokenReader& reader, int key) override
    {
        if (key == kKeywordType)
            return reader.ReadInt(layer.kind);
        if (key == kKeywordFile)
            return reader.ReadString(layer.texture);
        CPersistent::ReadField(reader, key);
    }
};

class CMaterialBlock : public CPersistent
{
public:
    CActorMaterial material;

    void ReadField(CTokenReader& reader, int key) override
    {
        if (key == kKeywordName)
            return reader.ReadString(material.name);
        // Layers keep their file order, which decides the one FindLayer returns when a kind is
        // repeated.
        if (key == kKeywordTexture)
            return material.layers.push_back(ReadBlock<CLayerBlock>(reader).layer);
        CPersistent::ReadField(reader, key);
    }
};

template <int N, class TVector>
bool SplitFloats(const CArray<float>& values, std::vector<TVector>& out)
{
    // Seven numbers for three-part vectors leave a remainder, so nothing is written and the caller
    // gets false.
    if (values.GetSize() % N != 0)
        return false;
    // With N = 3 the value at index 4 goes to component 1 of vector 1. An earlier channel of the
    // same type is overwritten.
    out.resize(values.GetSize() / N);
    for (int index = 0; index < values.GetSize(); ++index)
        out[index / N][index % N] = values.GetAt(index);
    return true;
}

// A vertex layer: its kind by name, then its numbers, so many a vertex.
class CChannelBlock : public CPersistent
{
public:
    CString type;
    CArray<float> data;

    void ReadField(CTokenReader& reader, int key) override
    {
        if (key == kKeywordType)
            return reader.ReadString(type);
        if (key == kKeywordData)
            return reader.ReadFloatVectorAppend(data);
        CPersistent::ReadField(reader, key);
    }

    // False for an unknown kind or numbers not a whole count of vertices.
    bool StoreInto(CActorMesh& mesh) const
    {
        if (type == "position")
            return SplitFloats<3>(data, mesh.positions);
        if (type == "normal")
            return SplitFloats<3>(data, mesh.normals);
        if (type == "tangent")
            return SplitFloats<4>(data, mesh.tangents);
        if (type == "uv")
            return SplitFloats<2>(data, mesh.uvs);
        if (type == "original") {
            // Cleared so that a repeated channel replaces the first instead of doubling it. A
            // number that cannot be an index is kept as -1, which CheckSkin refuses.
            mesh.originals.clear();
            for (const float value : data)
                mesh.originals.push_back(ToIndex(value));
            return true;
        }
        return false;
    }
};

class CSubMeshBlock : public CPersistent
{
public:
    CActorSubMesh subMesh;
    CArray<int> ranges;
    CArray<int> nodes;

    void ReadField(CTokenReader& reader, int key) override
    {
        if (key == kKeywordData)
            return reader.ReadIntVectorAppend(ranges);
        if (key == kKeywordFrames)
            return reader.ReadIntVectorAppend(nodes);
        CPersistent::ReadField(reader, key);
    }

    // "data" is first vertex, vertex count, first index, index count and
    // material; false when it holds another count of numbers.
    bool Finish()
    {
        // The numbers can be counted only once the whole block is read, so the mesh block calls
        // this after ReadBlock and before it copies the sub-mesh.
        if (ranges.GetSize() != 5)
            return false;
        subMesh = {ranges.GetAt(0), ranges.GetAt(1), ranges.GetAt(2), ranges.GetAt(3), ranges.GetAt(4), {}};
        // The order is kept because a node's place in this list is its slot in the palette that
        // ComputePalette fills.
        subMesh.nodes.assign(nodes.begin(), nodes.end());
        return true;
    }
};

class CMeshBlock : public CPersistent
{
public:
    CActorMesh mesh;
    bool broken = false;

    void ReadField(CTokenReader& reader, int key) override
    {
        switch (key) {
        case kKeywordFrame:
            return reader.ReadInt(mesh.node);
        case kKeywordNoOfVertices:
            return reader.ReadInt(mesh.vertexCount);
        case kKeywordChannel:
            return ReadChannel(reader);
        case kKeywordInfluence:
            return ReadInfluences(reader);
        case kKeywordIndices: {
            CArray<int> indices;
            reader.ReadIntVectorAppend(indices);
            // Several index lists in one mesh are joined in file order, and the sub-mesh ranges
            // count through the joined list.
            mesh.indices.insert(mesh.indices.end(), indices.begin(), indices.end());
            return;
        }
        case kKeywordGroup: {
            CSubMeshBlock block = ReadBlock<CSubMeshBlock>(reader);
            Mark(reader, block.Finish(), "A sub-mesh without its five numbers");
            // Added even when Finish failed; the broken flag then makes ReadActorFile return
            // false.
            mesh.subMeshes.push_back(block.subMesh);
            return;
        }
        default:
            CPersistent::ReadField(reader, key);
        }
    }

private:
    void Mark(CTokenReader& reader, bool ok, const char* problem)
    {
        if (ok)
            return;
        // The flag is never cleared again, so one bad block fails the whole file, yet later
        // problems still get logged.
        reader.LogProblem(problem);
        broken = true;
    }

    void ReadChannel(CTokenReader& reader)
    {
        // The length is not compared with the vertex count here, as that key may come later in the
        // block; CheckMesh does it.
        Mark(reader, ReadBlock<CChannelBlock>(reader).StoreInto(mesh),
             "A vertex channel of unknown type or uneven length");
    }

    // One entry of the skinning layer: node and weight pairs.
    void ReadInfluences(CTokenReader& reader)
    {
        CArray<float> values;
        reader.ReadFloatVectorAppend(values);
        Mark(reader, values.GetSize() % 2 == 0, "An influence without its weight");
        // Each call adds one entry, even for an empty list, because the vertices' original numbers
        // refer to entries by position.
        std::vector<CActorInfluence>& entry = mesh.skin.emplace_back();
        // The bound skips a last number without a partner: 3, 0.75, 4 yields the single pair of
        // node 3 and weight 0.75, and the mesh is already marked broken.
        for (int index = 0; index + 1 < values.GetSize(); index += 2)
            entry.push_back({ToIndex(values.GetAt(index)), values.GetAt(index + 1)});
    }
};

class CActorFileBlock : public CPersistent
{
public:
    // Holds only a reference, so the content must outlive the block.
    explicit CActorFileBlock(CActorFileContent& content) : m_content(content) {}

    bool broken = false;

    void ReadField(CTokenReader& reader, int key) override
    {
        if (key == kKeywordFrame) {
            m_content.nodes.push_back(ReadBlock<CNodeBlock>(reader).node);
        } else if (key == kKeywordObject) {
            m_content.materials.push_back(ReadBlock<CMaterialBlock>(reader).material);
        } else if (key == kKeywordAnimatedMesh) {
            CMeshBlock block = ReadBlock<CMeshBlock>(reader);
            broken = broken || block.broken;
            m_content.meshes.push_back(std::move(block.mesh));
        } else {
            CPersistent::ReadField(reader, key);
        }
    }

private:
    CActorFileContent& m_content;
};

// A count of 0 refuses every value, so a sub-mesh fails when the file has no materials.
bool InRange(int value, int count)
{
    return value >= 0 && value < count;
}

bool LayerFits(std::size_t size, int vertexCount)
{
    // An empty layer counts as absent and is allowed; HasAllLayers tells whether a mesh is
    // complete.
    return size == 0 || size == static_cast<std::size_t>(vertexCount);
}

CString CheckSkin(const CActorMesh& mesh, int nodeCount)
{
    for (const std::vector<CActorInfluence>& entry : mesh.skin) {
        for (const CActorInfluence& influence : entry) {
            // Weights need only be finite; their sum is not checked. Node numbers that ToIndex
            // turned into -1 fail here.
            if (!InRange(influence.node, nodeCount) || !std::isfinite(influence.weight))
                return "an influence of a node out of range";
        }
    }
    for (const int original : mesh.originals) {
        // With 10 skinning entries the highest number allowed is 9. Without skinning there is
        // nothing to look up, so only negative numbers fail.
        if (original < 0 || (!mesh.skin.empty() && original >= static_cast<int>(mesh.skin.size())))
            return "a vertex's unsplit number out of range";
    }
    return CString();
}

CString CheckSubMesh(const CActorSubMesh& subMesh, const CActorMesh& mesh, int nodeCount, int materialCount)
{
    // Subtracting the count avoids the overflow that first plus count could cause. In a mesh of
    // 100 vertices a sub-mesh of 40 may start at 60 at the latest. A count above the mesh's own
    // makes the limit negative, which no start meets.
    if (subMesh.firstVertex < 0 || subMesh.vertexCount < 0 || subMesh.vertexCount > kMaxSubMeshVertices ||
        subMesh.firstVertex > mesh.vertexCount - subMesh.vertexCount)
        return "a sub-mesh's vertices out of range";
    // The indices form triangles, so their count must divide by three; the range is tested by
    // subtraction as above.
    if (subMesh.firstIndex < 0 || subMesh.indexCount < 0 || subMesh.indexCount % 3 != 0 ||
        subMesh.firstIndex > static_cast<int>(mesh.indices.size()) - subMesh.indexCount)
        return "a sub-mesh's indices out of range";
    if (!InRange(subMesh.material, materialCount))
        return "a sub-mesh's material out of range";
    if (static_cast<int>(subMesh.nodes.size()) > kMaxPaletteSize)
        return "a sub-mesh of too many nodes";
    for (const int node : subMesh.nodes) {
        if (!InRange(node, nodeCount))
            return "a sub-mesh's node out of range";
    }
    for (int index = subMesh.firstIndex; index < subMesh.firstIndex + subMesh.indexCount; ++index) {
        // Reads within the list only because the index range was checked first. Indices count from
        // the mesh's first vertex: a sub-mesh of 40 starting at 60 takes 60 to 99. The difference
        // stays below 65536 and so fits 16 bits.
        if (!InRange(mesh.indices[index] - subMesh.firstVertex, subMesh.vertexCount))
            return "an index outside its sub-mesh";
    }
    return CString();
}

CString CheckMesh(const CActorMesh& mesh, int nodeCount, int materialCount)
{
    if (!InRange(mesh.node, nodeCount))
        return "a mesh of a node out of range";
    // Must come before the sub-mesh checks, whose subtraction relies on a count that is not
    // negative.
    if (mesh.vertexCount < 0 || mesh.vertexCount > kMaxVertices)
        return "a mesh's vertex count out of range";
    if (!LayerFits(mesh.positions.size(), mesh.vertexCount) || !LayerFits(mesh.normals.size(), mesh.vertexCount) ||
        !LayerFits(mesh.tangents.size(), mesh.vertexCount) || !LayerFits(mesh.uvs.size(), mesh.vertexCount) ||
        !LayerFits(mesh.originals.size(), mesh.vertexCount))
        return "a vertex channel not as long as the vertex count";
    CString fault = CheckSkin(mesh, nodeCount);
    for (const CActorSubMesh& subMesh : mesh.subMeshes) {
        // Once a fault is found the remaining sub-meshes are passed over, so the first one is
        // reported.
        if (fault.IsEmpty())
            fault = CheckSubMesh(subMesh, mesh, nodeCount, materialCount);
    }
    return fault;
}
} // namespace

bool ReadActorFile(CTokenReader& reader, CActorFileContent& content)
{
    CActorFileBlock block(content);
    block.Read(reader);
    // Both are needed: the reader knows of malformed text, the block of channels, influences and
    // sub-meshes of the wrong shape. On false the content may be partly filled.
    return reader.IsOk() && !block.broken;
}

CString CheckActorContent(const CActorFileContent& content)
{
    const int nodeCount = static_cast<int>(content.nodes.size());
    if (nodeCount == 0)
        return "no node";
    for (int index = 0; index < nodeCount; ++index) {
        // Node 0 can therefore only be a root, and node 2 may name -1, 0 or 1. This rules out
        // cycles and lets matrices be built in one forward pass.
        if (content.nodes[index].parent < -1 || content.nodes[index].parent >= index)
            return "a node's parent not before it";
    }
    for (const CActorMesh& mesh : content.meshes) {
        const CString fault = CheckMesh(mesh, nodeCount, static_cast<int>(content.materials.size()));
        if (!fault.IsEmpty())
            return fault;
    }
    return CString();
}
