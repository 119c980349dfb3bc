/*
 * Turns a quad's meshes, its wave pixels, the vertex formats and the province corners into bytes,
 * and reads them back. CWriter and CReader handle the same fields in the same order; the bytes
 * carry no section names, so a change on one side needs the same change on the other. Loading a
 * quad takes two steps: ParseQuadCache checks counts and indices and fills plain byte lists, then
 * ApplyQuadCache creates the device buffers from them. Parsing touches no quad, so a refused cache
 * leaves the meshes as they were.
 */
#include "source/render/terraincache.h"

#include <cstring>

#include "morvanelib/graphics/graphicsdevice.h"

namespace
{
constexpr int kIndexBytes = 2;
constexpr int kWaveBytes = static_cast<int>(sizeof(WavePixel));
// Wave pixels are copied to and from the cache as raw structs, so a change of their size would
// shift what old files mean.
static_assert(kWaveBytes == 28, "a wave pixel is 28 bytes in the caches");


// Collects the output in one growing byte list. Integers are copied as they lie in memory, so the
// little-endian form relies on a little-endian host.
class CWriter
{
public:
    void Int(std::int32_t value) { Bytes(&value, sizeof(value)); }
    void Bytes(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        m_bytes.insert(m_bytes.end(), bytes, bytes + size);
    }
    // A byte count, then the bytes when there are any.
    void Block(const std::vector<std::uint8_t>& bytes)
    {
        Int(static_cast<std::int32_t>(bytes.size()));
        Bytes(bytes.data(), bytes.size());
    }
    // The fields in the order the format file keeps them.
    void Element(const CVertexElement& element)
    {
        // Writing field by field keeps struct padding and member order out of the file. An element
        // takes 1 + 2 + 2 + 1 + 1 + 1 = 8 bytes, and CReader::Element must follow the same order.
        Bytes(&element.method, 1);
        Bytes(&element.offset, 2);
        Bytes(&element.stream, 2);
        Bytes(&element.type, 1);
        Bytes(&element.usage, 1);
        Bytes(&element.usageIndex, 1);
    }
    std::vector<std::uint8_t>& Result() { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

// Reads what is there; what lies past the end reads as 0 and marks the
// reader short.
class CReader
{
public:
    // Keeps the pointer without copying, so the bytes must outlive the reader.
    CReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    // The position never passes the size, because Read advances by what it took and Block checks
    // its count first; the unsigned difference therefore cannot wrap.
    std::size_t Left() const { return m_size - m_position; }
    bool IsShort() const { return m_short; }
    // An empty section may have no storage at all: nothing is touched then.
    void Read(void* out, std::size_t size)
    {
        if (size == 0)
            return;
        // Clearing first makes a partly available value well defined: an Int with two bytes left
        // gets those two as its low half and zeros above. The short mark then stays set for later
        // reads.
        std::memset(out, 0, size);
        const std::size_t taken = std::min(size, Left());
        if (taken > 0)
            std::memcpy(out, m_data + m_position, taken);
        m_position += taken;
        m_short = m_short || taken < size;
    }
    std::int32_t Int()
    {
        std::int32_t value = 0;
        Read(&value, sizeof(value));
        return value;
    }
    CVertexElement Element()
    {
        CVertexElement element{};
        Read(&element.method, 1);
        Read(&element.offset, 2);
        Read(&element.stream, 2);
        Read(&element.type, 1);
        Read(&element.usage, 1);
        Read(&element.usageIndex, 1);
        return element;
    }
    // A byte count that is a whole number of items within the bytes left,
    // then the bytes.
    bool Block(int itemBytes, std::vector<std::uint8_t>& bytes, std::string& reason, const char* section)
    {
        const std::int32_t count = Int();
        // The sign is tested before the cast to an unsigned size. With 12-byte items, a count of
        // 24 passes if that many bytes are left, while 30 is refused because 6 would remain over.
        if (m_short || count < 0 || static_cast<std::size_t>(count) > Left() || count % itemBytes != 0)
        {
            reason = std::string("section ") + section + " has a byte count of " + std::to_string(count) + " with " +
                     std::to_string(Left()) + " bytes left";
            return false;
        }
        bytes.assign(m_data + m_position, m_data + m_position + count);
        m_position += static_cast<std::size_t>(count);
        return true;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
    bool m_short = false;
};

const std::vector<CVertexElement>& ProvinceElements()
{
    // The declarations are picked by position, so reordering the table in GetMapVertexDeclarations
    // changes what the format file is written from and compared with.
    return GetMapVertexDeclarations()[1].elements;
}

const std::vector<CVertexElement>& SecondProvinceElements()
{
    return GetMapVertexDeclarations()[2].elements;
}

// The fourth element of the second list: stored, never compared.
constexpr CVertexElement kFormatTrailer{0, 0, VertexDeclaration::kFloat3, 0, VertexDeclaration::kPosition, 0};

bool IndicesBelow(const std::vector<std::uint8_t>& bytes, int vertexCount)
{
    for (std::size_t at = 0; at + 1 < bytes.size(); at += kIndexBytes)
    {
        // Low byte first: the bytes 5 and 1 give index 261. With a vertex count of 0 an empty list
        // still passes and any index fails.
        if ((bytes[at] | bytes[at + 1] << 8) >= vertexCount)
            return false;
    }
    return true;
}

bool CheckIndices(const std::vector<std::uint8_t>& bytes, int vertexCount, const char* section, std::string& reason)
{
    if (IndicesBelow(bytes, vertexCount))
        return true;
    reason = std::string("section ") + section + " indexes past its " + std::to_string(vertexCount) + " vertices";
    return false;
}

int VertexCount(const std::vector<std::uint8_t>& bytes, int vertexBytes)
{
    // Rounds down, but the parser's lists have passed Block with the same item size and so divide
    // evenly.
    return static_cast<int>(bytes.size()) / vertexBytes;
}

bool CheckVertexCount(const std::vector<std::uint8_t>& bytes, int vertexBytes, const char* section,
                      std::string& reason)
{
    // 65536 vertices are still accepted, as the highest index is then 65535.
    if (VertexCount(bytes, vertexBytes) <= kMostCachedVertices)
        return true;
    reason = std::string("section ") + section + " has more vertices than 16-bit indices reach";
    return false;
}

void CreateIndexList(CGraphicsDevice& device, const std::vector<std::uint8_t>& bytes, CVertexIndexBuffer& list)
{
    std::vector<std::uint16_t> indices(bytes.size() / kIndexBytes);
    // The callers pass non-empty lists. Copying into a 16-bit vector avoids reading the byte
    // storage through a pointer of another type.
    std::memcpy(indices.data(), bytes.data(), indices.size() * kIndexBytes);
    list.Release();
    list.CreateIndices(device, indices);
}

void CreateVertices(CGraphicsDevice& device, const std::vector<std::uint8_t>& bytes, const CVertexLayout& layout,
                    CVertexIndexBuffer& mesh)
{
    mesh.CreateVertexBuffer(device, bytes.data(), static_cast<int>(bytes.size()) / layout.stride, layout);
}
} // namespace

const std::vector<CMapVertexDeclaration>& GetMapVertexDeclarations()
{
    using namespace VertexDeclaration;
    // The two province declarations are the same elements in two objects.
    const std::vector<CVertexElement> province = {{0, 0, kFloat2, 0, kPosition, 0}, {0, 8, kColor, 0, kDiffuse, 0}, kEnd};
    // Built on the first call and kept for the program's life, so the references handed out by the
    // element getters stay valid. Each stride is the end of the last real element, as in 28 + 8 =
    // 36 for the water declaration.
    static const std::vector<CMapVertexDeclaration> declarations = {
        {"ProvinceWaterVertexDecl",
         {{0, 0, kFloat3, 0, kPosition, 0},
          {0, 12, kFloat2, 0, kTexCoord, 0},
          {0, 20, kFloat2, 0, kTexCoord, 1},
          {0, 28, kFloat2, 0, kTexCoord, 2},
          kEnd},
         36},
        {"ProvinceVertexDecl", province, 12},
        {"ProvinceVertexDecl", province, 12},
        {"BorderVertexDecl",
         {{0, 0, kFloat2, 0, kPosition, 0},
          {0, 8, kFloat2, 0, kTexCoord, 0},
          {0, 16, kColor, 0, kDiffuse, 0},
          {0, 20, kFloat2, 0, kTexCoord, 1},
          kEnd},
         28},
        {"WaterBorderDecl",
         {{0, 0, kFloat2, 0, kPosition, 0},
          {0, 8, kFloat2, 0, kTexCoord, 0},
          {0, 16, kFloat2, 0, kTexCoord, 1},
          kEnd},
         24},
    };
    return declarations;
}

const CVertexLayout& GetProvinceLayout()
{
    static const CVertexLayout layout{kProvinceVertexBytes, kVertexPositionXY | kVertexDiffuse};
    return layout;
}

const CVertexLayout& GetBorderLayout()
{
    // The colour lies between the two texture coordinates, matching offsets 8, 16 and 20 in the
    // border declaration.
    static const CVertexLayout layout{kBorderVertexBytes, kVertexPositionXY | kVertexDiffuse | kVertexTexture2 |
                                                              kVertexDiffuseAfterTexture1};
    return layout;
}

bool IsDrawableDeclaration(const CMapVertexDeclaration& declaration)
{
    if (declaration.elements.empty() || !(declaration.elements.back() == VertexDeclaration::kEnd))
        return false;
    // The bound leaves out the closing end marker, which was checked above and describes no vertex
    // data.
    for (std::size_t index = 0; index + 1 < declaration.elements.size(); ++index)
    {
        if (declaration.elements[index].offset >= declaration.stride)
            return false;
    }
    return true;
}

std::vector<std::uint8_t> MakeQuadFormatBytes()
{
    CWriter writer;
    // The end marker counts as an element, so the lists have 3 and 4 entries with the trailer. The
    // total is 4 + 3 * 8 + 4 + 4 * 8 + 4 = 68 bytes.
    writer.Int(static_cast<std::int32_t>(ProvinceElements().size()));
    for (const CVertexElement& element : ProvinceElements())
        writer.Element(element);
    writer.Int(static_cast<std::int32_t>(SecondProvinceElements().size() + 1));
    for (const CVertexElement& element : SecondProvinceElements())
        writer.Element(element);
    writer.Element(kFormatTrailer);
    writer.Int(1);
    // Result gives a reference to a member, so without the move the bytes would be copied.
    return std::move(writer.Result());
}

bool IsQuadFormatCurrent(const std::uint8_t* data, std::size_t size)
{
    CReader reader(data, size);
    // The counts are compared before any elements are read. A file that ends early reads as zeros,
    // so a count that is wholly absent fails here or below.
    if (reader.Int() != 3)
        return false;
    std::vector<CVertexElement> first(3);
    for (CVertexElement& element : first)
        element = reader.Element();
    if (reader.Int() != 4)
        return false;
    std::vector<CVertexElement> second(4);
    for (CVertexElement& element : second)
        element = reader.Element();
    if (reader.Int() != 1)
        return false;
    // Drops the trailer, leaving the three elements that are compared.
    second.pop_back();
    return first == ProvinceElements() && second == SecondProvinceElements();
}

std::vector<std::uint8_t> SerializeQuadCache(const CTerrainQuad& quad, const std::vector<WavePixel>& waves,
                                             int terrainCount)
{
    static const CVertexIndexBuffer kNone;
    CWriter writer;
    writer.Block(quad.provinceMesh.m_vertexBytes);
    for (int terrain = 0; terrain < terrainCount; ++terrain)
    {
        // The terrain lists are written without a count of their own, so exactly terrainCount
        // blocks must appear; a terrain the quad has no list for gets an empty one. The reader
        // needs the same terrain count to stay in step.
        const bool has = terrain < static_cast<int>(quad.terrainIndexLists.size());
        writer.Block((has ? quad.terrainIndexLists[terrain] : kNone).m_indexBytes);
    }
    writer.Int(static_cast<std::int32_t>(quad.provinceIndexLists.size()));
    for (const CVertexIndexBuffer& list : quad.provinceIndexLists)
        writer.Block(list.m_indexBytes);
    writer.Block(quad.borderMesh.m_indexBytes);
    writer.Block(quad.borderMesh.m_vertexBytes);
    writer.Block(quad.shoreMesh.m_vertexBytes);
    // The shore index block exists only after a non-empty vertex block. ParseQuadCache repeats
    // this condition, and the two must agree or the wave count would be read from the wrong place.
    if (!quad.shoreMesh.m_vertexBytes.empty())
        writer.Block((quad.shoreIndexLists.empty() ? kNone : quad.shoreIndexLists.front()).m_indexBytes);
    // Counts wave pixels, not bytes, unlike the blocks before it.
    writer.Int(static_cast<std::int32_t>(waves.size()));
    writer.Bytes(waves.data(), waves.size() * sizeof(WavePixel));
    return std::move(writer.Result());
}

bool ParseQuadCache(const std::uint8_t* data, std::size_t size, const CQuadCacheLimits& limits,
                    CQuadCacheContent& content, std::string& reason)
{
    CReader reader(data, size);
    // Starts from empty content, but a later failure leaves the sections read so far in it, so
    // content is meaningful only after a true result.
    content = {};
    if (!reader.Block(kProvinceVertexBytes, content.provinceVertices, reason, "A") ||
        !CheckVertexCount(content.provinceVertices, kProvinceVertexBytes, "A", reason))
        return false;
    // Sections B and C are checked against the vertices they will be drawn with: those of the
    // cache if it brings some, otherwise those the quad already has.
    const int provinceVertices = content.provinceVertices.empty()
                                     ? limits.provinceVertexCount
                                     : VertexCount(content.provinceVertices, kProvinceVertexBytes);
    content.terrainIndices.resize(limits.terrainCount);
    for (std::vector<std::uint8_t>& list : content.terrainIndices)
    {
        if (!reader.Block(kIndexBytes, list, reason, "B") || !CheckIndices(list, provinceVertices, "B", reason))
            return false;
    }
    const std::int32_t lists = reader.Int();
    // The list count is bounded before it sizes the vector, so a damaged count cannot ask for a
    // huge allocation.
    if (reader.IsShort() || lists < 0 || lists > limits.provinceCount)
    {
        reason = "section C has " + std::to_string(lists) + " lists for " + std::to_string(limits.provinceCount) +
                 " provinces";
        return false;
    }
    content.provinceIndices.resize(lists);
    for (std::vector<std::uint8_t>& list : content.provinceIndices)
    {
        if (!reader.Block(kIndexBytes, list, reason, "C") || !CheckIndices(list, provinceVertices, "C", reason))
            return false;
    }
    // The border indices come before their vertices in the file, so their check has to wait until
    // both blocks are read.
    if (!reader.Block(kIndexBytes, content.borderIndices, reason, "D") ||
        !reader.Block(kBorderVertexBytes, content.borderVertices, reason, "D") ||
        !CheckVertexCount(content.borderVertices, kBorderVertexBytes, "D", reason) ||
        !CheckIndices(content.borderIndices, VertexCount(content.borderVertices, kBorderVertexBytes), "D", reason))
        return false;
    if (!reader.Block(kProvinceVertexBytes, content.shoreVertices, reason, "E") ||
        !CheckVertexCount(content.shoreVertices, kProvinceVertexBytes, "E", reason))
        return false;
    if (!content.shoreVertices.empty() &&
        (!reader.Block(kIndexBytes, content.shoreIndices, reason, "E") ||
         !CheckIndices(content.shoreIndices, VertexCount(content.shoreVertices, kProvinceVertexBytes), "E", reason)))
        return false;
    const std::int32_t waves = reader.Int();
    // Dividing the bytes left avoids a product that could overflow: 56 bytes allow two wave
    // pixels, 55 only one. The read below can then not run short.
    if (reader.IsShort() || waves < 0 || static_cast<std::size_t>(waves) > reader.Left() / kWaveBytes)
    {
        reason = "section F has " + std::to_string(waves) + " wave pixels with " + std::to_string(reader.Left()) +
                 " bytes left";
        return false;
    }
    content.waves.resize(waves);
    reader.Read(content.waves.data(), content.waves.size() * sizeof(WavePixel));
    return true;
}

void ApplyQuadCache(const CQuadCacheContent& content, CGraphicsDevice& device, CTerrainQuad& quad)
{
    if (!content.provinceVertices.empty())
    {
        quad.provinceMesh.Release();
        CreateVertices(device, content.provinceVertices, GetProvinceLayout(), quad.provinceMesh);
    }
    // Grows the lists when the cache has more terrains and never shrinks them, so lists beyond the
    // cache's own stay in place.
    quad.terrainIndexLists.resize(std::max(quad.terrainIndexLists.size(), content.terrainIndices.size()));
    for (std::size_t terrain = 0; terrain < content.terrainIndices.size(); ++terrain)
    {
        // An empty section keeps the list the quad already has; it does not clear it.
        if (!content.terrainIndices[terrain].empty())
            CreateIndexList(device, content.terrainIndices[terrain], quad.terrainIndexLists[terrain]);
    }
    if (content.provinceIndices.size() > quad.provinceIndexLists.size())
        quad.provinceIndexLists.resize(content.provinceIndices.size());
    for (std::size_t list = 0; list < content.provinceIndices.size(); ++list)
    {
        if (!content.provinceIndices[list].empty())
            CreateIndexList(device, content.provinceIndices[list], quad.provinceIndexLists[list]);
    }
    if (!content.borderIndices.empty())
    {
        // Indices and vertices share one buffer object here, and CreateIndexList releases it
        // before creating. The vertices must therefore come second, or that release would follow
        // their creation.
        CreateIndexList(device, content.borderIndices, quad.borderMesh);
        if (!content.borderVertices.empty())
            CreateVertices(device, content.borderVertices, GetBorderLayout(), quad.borderMesh);
    }
    // Shore indices are read only together with shore vertices, so without vertices nothing is
    // left to apply.
    if (content.shoreVertices.empty())
        return;
    quad.shoreMesh.Release();
    CreateVertices(device, content.shoreVertices, GetProvinceLayout(), quad.shoreMesh);
    if (content.shoreIndices.empty())
        return;
    if (quad.shoreIndexLists.empty())
        quad.shoreIndexLists.emplace_back();
    CreateIndexList(device, content.shoreIndices, quad.shoreIndexLists.front());
}

std::vector<std::uint8_t> SerializeCornerCache(const CCornerCache& corners)
{
    // The slot count comes first, then for each slot its own count and the x and y of its corners.
    // Two slots, one with a single corner and one empty, take 4 + 4 + 8 + 4 = 20 bytes.
    CWriter writer;
    writer.Int(static_cast<std::int32_t>(corners.size()));
    for (const std::vector<CPoint<int>>& slot : corners)
    {
        writer.Int(static_cast<std::int32_t>(slot.size()));
        for (const CPoint<int>& corner : slot)
        {
            writer.Int(corner.x);
            writer.Int(corner.y);
        }
    }
    return std::move(writer.Result());
}

bool ParseCornerCache(const std::uint8_t* data, std::size_t size, int provinceCount, CCornerCache& corners)
{
    CReader reader(data, size);
    const std::int32_t slots = reader.Int();
    // A file with no slots is refused even when provinceCount is 0.
    if (reader.IsShort() || slots <= 0 || slots != provinceCount)
        return false;
    CCornerCache read(slots);
    for (std::vector<CPoint<int>>& slot : read)
    {
        const std::int32_t count = reader.Int();
        // A corner takes two 4-byte integers, so this bounds the resize and guarantees that the
        // reads in the loop below find their bytes.
        if (reader.IsShort() || count < 0 || static_cast<std::size_t>(count) > reader.Left() / 8)
            return false;
        slot.resize(count);
        for (CPoint<int>& corner : slot)
        {
            corner.x = reader.Int();
            corner.y = reader.Int();
        }
    }
    // The slots are gathered in a local list and handed over only here, so an early return leaves
    // the caller's cache as it was.
    corners = std::move(read);
    return true;
}
