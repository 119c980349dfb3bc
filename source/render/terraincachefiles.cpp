/*
 * Reads and writes the terrain renderer's cache files: a pair for each quad, a format marker and
 * the corner cache. Paths lie under the map's cache path, written bytes come from the serializing
 * functions, and what is read must pass a check or a parser before it counts. A read gives false
 * for an absent or refused file. Quad reads share m_quadCacheBuffer, which stays allocated until
 * FreeQuadCacheBuffer.
 */
#include <cstdio>
#include <filesystem>
#include <memory>

#include <zlib.h>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/app/kovgraphics.h"
#include "source/map/map.h"
#include "source/render/provincemanager.h"
#include "source/render/terraincache.h"

namespace
{
// unique_ptr skips its deleter for a null pointer, so a failed fopen never reaches fclose.
struct CFileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using CFile = std::unique_ptr<std::FILE, CFileCloser>;

CFile OpenFile(const CString& path, const char* mode)
{
    return CFile(std::fopen(path.GetCharPtr(), mode));
}

// The whole file, or nothing when it cannot be opened.
bool ReadWholeFile(const CString& path, std::vector<std::uint8_t>& bytes)
{
    const CFile file = OpenFile(path, "rb");
    if (!file)
        return false;
    // Cleared after the open, so a failed open leaves the caller's bytes as they were.
    bytes.clear();
    std::uint8_t block[4096];
    std::size_t read = 0;
    // A file of 5000 bytes arrives as blocks of 4096 and 904; the zero count after them ends the
    // loop.
    while ((read = std::fread(block, 1, sizeof(block), file.get())) > 0)
        bytes.insert(bytes.end(), block, block + read);
    return true;
}

// A failed open skips the write: the next start builds again.
void WriteWholeFile(const CString& path, const std::vector<std::uint8_t>& bytes)
{
    // With an error_code the call reports failure instead of throwing; a folder that cannot be
    // made shows up as a failed open.
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path.GetCharPtr()).parent_path(), error);
    if (const CFile file = OpenFile(path, "wb"))
        std::fwrite(bytes.data(), 1, bytes.size(), file.get());
}
} // namespace

void WriteQuadCacheFiles(const CString& path, const std::vector<std::uint8_t>& bytes)
{
    // The plain file goes first because this call also creates the folder that gzopen needs.
    WriteWholeFile(path, bytes);
    gzFile file = gzopen((path + ".gz").GetCharPtr(), "wb");
    if (!file)
        return;
    gzwrite(file, bytes.data(), static_cast<unsigned int>(bytes.size()));
    gzclose(file);
}

// A stream longer than the buffer, or one that breaks the format, is a miss,
// logged once.
bool ReadQuadCacheFile(const CString& path, std::vector<std::uint8_t>& buffer, const CQuadCacheLimits& limits,
                       CQuadCacheContent& content)
{
    // An absent file is an ordinary miss and is not logged.
    if (!std::filesystem::exists(path.GetCharPtr()))
        return false;
    gzFile file = gzopen(path.GetCharPtr(), "rb");
    if (!file)
        return false;
    // The extra byte tells a stream of exactly kQuadCacheBufferBytes, which still goes to the
    // parser, from a longer one.
    buffer.resize(kQuadCacheBufferBytes + 1);
    const int read = gzread(file, buffer.data(), static_cast<unsigned int>(buffer.size()));
    gzclose(file);
    // This text stands when gzread returns -1, since neither branch below runs then.
    std::string reason = "it cannot be inflated";
    if (read > 0 && static_cast<std::size_t>(read) > kQuadCacheBufferBytes)
        reason = "it inflates past " + std::to_string(kQuadCacheBufferBytes) + " bytes";
    else if (read >= 0 && ParseQuadCache(buffer.data(), static_cast<std::size_t>(read), limits, content, reason))
        return true;
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Quad cache " << path << " is not used: " << reason.c_str() << "\n";
    return false;
}

CString CProvinceManager::GetRendererCachePath(const CString& name) const
{
    return m_map.GetMapCachePath("cache/" + name);
}

// Quad 12 with ".bin.gz" gives "cache/quad_12.bin.gz" under the map's cache path.
CString CProvinceManager::GetQuadCachePath(int quadIndex, const char* suffix) const
{
    return GetRendererCachePath("quad_" + CString::FromInt(quadIndex) + suffix);
}

bool CProvinceManager::CheckQuadFormatFile() const
{
    std::vector<std::uint8_t> bytes;
    return ReadWholeFile(GetRendererCachePath("quad_format.bin"), bytes) &&
           IsQuadFormatCurrent(bytes.data(), bytes.size());
}

void CProvinceManager::WriteQuadFormatFile() const
{
    WriteWholeFile(GetRendererCachePath("quad_format.bin"), MakeQuadFormatBytes());
}

bool CProvinceManager::QuadCacheExists(int quadIndex) const
{
    return std::filesystem::exists(GetQuadCachePath(quadIndex, ".bin").GetCharPtr());
}

// The ".bin" marks that a cache exists; the ".bin.gz" is what is read.
void CProvinceManager::WriteQuadCache(int quadIndex) const
{
    // Gives the reference something to bind to when there is no beach manager; the quad is then
    // saved without waves.
    const std::vector<WavePixel> none;
    const std::vector<WavePixel>& waves = m_beachManager ? m_beachManager->GetWavePixels(quadIndex) : none;
    WriteQuadCacheFiles(GetQuadCachePath(quadIndex, ".bin"),
                        SerializeQuadCache(m_quads[quadIndex], waves, m_map.GetTerrainCount()));
}

// The limits are taken from the quad as it stands, so its province list and province vertex count
// must be in place before the call.
bool CProvinceManager::ReadQuadCache(int quadIndex)
{
    CTerrainQuad& quad = m_quads[quadIndex];
    const CQuadCacheLimits limits{m_map.GetTerrainCount(), static_cast<int>(quad.provinces.size()),
                                  quad.provinceMesh.m_vertexCount};
    CQuadCacheContent content;
    if (!ReadQuadCacheFile(GetQuadCachePath(quadIndex, ".bin.gz"), m_quadCacheBuffer, limits, content))
        return false;
    // Without a device the content is not applied to the quad, yet the waves are still handed on
    // and the read succeeds.
    if (CGraphicsDevice* device = m_graphics.GetDevice())
        ApplyQuadCache(content, *device, quad);
    if (m_beachManager)
    {
        for (const WavePixel& pixel : content.waves)
            m_beachManager->AddWavePixel(quadIndex, pixel);
    }
    return true;
}

void CProvinceManager::FreeQuadCacheBuffer()
{
    // clear() would keep the capacity; swapping with a temporary releases it. A later read sizes
    // the buffer again.
    std::vector<std::uint8_t>().swap(m_quadCacheBuffer);
}

void CProvinceManager::WriteCornerCache() const
{
    WriteWholeFile(GetRendererCachePath("border_adj.bin"), SerializeCornerCache(m_cornerCache));
}

bool CProvinceManager::ReadCornerCache()
{
    std::vector<std::uint8_t> bytes;
    return ReadWholeFile(GetRendererCachePath("border_adj.bin"), bytes) &&
           ParseCornerCache(bytes.data(), bytes.size(), m_map.GetNumProvinces(), m_cornerCache);
}
