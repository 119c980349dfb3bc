/*
 * Keeps textures in a fixed table of reference-counted slots, with a map from requested name to
 * slot index. LoadTexture either counts one more user or takes a free slot, finds the path, reads
 * the file and fills the slot with a device texture and a readable copy of its first level.
 * ReleaseTexture counts down and offers the last reference to CTextureReleaseDelay, which may hold
 * it and give it back later through ReleaseTextureByName. The device must be set before a load, or
 * the slot ends up without a texture.
 */
#include "morvanelib/graphics/texturehandler.h"

#include <sstream>

#include "morvanelib/core/exception.h"
#include "morvanelib/graphics/deviceresources.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/texturefile.h"
#include "morvanelib/graphics/texturereleasedelay.h"
#include "morvanelib/graphics/textureimage.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/discfile.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/systeminterface.h"

namespace
{
// The platform finds the name in any letter case.
bool FileExists(const CString& fileName)
{
    return GetSystemInterface()->FileExists(fileName);
}

} // namespace

CString GetTextureFilePath(const CString& fileName)
{
    CString path = fileName;
    // A name in which nothing is replaced skips the disc check. "a.tga" becomes "a.dds" only if
    // that file exists; the name returned otherwise is not checked.
    if (path.Replace(".tga", ".dds") && FileExists(path))
        return path;
    return fileName;
}

CTextureHandler::CTextureHandler() : m_slots(new CSlot[kSlotCount]) {}

CTextureHandler::~CTextureHandler()
{
    // Kept entries hold a plain pointer to this handler, and the end of the last delay would call
    // through it after the handler is gone.
    CTextureReleaseDelay::Forget(*this);
    ReleaseAll();
}

int& CTextureHandler::GetFreeSlotCursor()
{
    // Only a hint: another handler's search may have moved it, but FindFreeSlot still checks its
    // own slots from there.
    static int cursor = 0;
    return cursor;
}

int CTextureHandler::FindFreeSlot()
{
    int& cursor = GetFreeSlotCursor();
    // After slot 9999 is handed out the cursor is 10000, so the next search starts at 0.
    int index = cursor >= kSlotCount ? 0 : cursor;
    for (int looked = 0; looked < kSlotCount; ++looked)
    {
        if (m_slots[index].referenceCount == 0)
        {
            // The slot is not reserved here; it counts as free until LoadTexture sets its
            // reference count.
            cursor = index + 1;
            return index;
        }
        index = index + 1 == kSlotCount ? 0 : index + 1;
    }
    cursor = index;
    return -1;
}

int CTextureHandler::LoadTexture(const CString& fileName, bool reportMissing)
{
    auto found = m_names.find(fileName);
    if (found != m_names.end())
    {
        // This also rescues a texture held by a delay: its count goes from 1 to 2, and the delay's
        // end takes it back to 1.
        ++m_slots[found->second].referenceCount;
        return found->second;
    }
    const int index = FindFreeSlot();
    if (index < 0)
    {
        CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR)
            << "No free texture slot for: " << fileName << ". All " << kSlotCount << " are in use.\n";
        return -1;
    }
    CSlot& slot = m_slots[index];
    // The result is ignored on purpose of the count: a failed load is still entered under its name
    // with one user, so loading that name again does not go back to the disc, and it needs a
    // release like any other.
    LoadTextureFile(fileName, slot, reportMissing);
    slot.name = fileName;
    slot.referenceCount = 1;
    ++m_textureCount;
    // Four bytes a texel of the first level, whatever the format: 256 x 256 adds 262144.
    // ReleaseTexture subtracts the same product, so the slot's size must not change in between.
    m_memoryTotal += slot.width * slot.height * 4;
    m_names[fileName] = index;
    return index;
}

bool CTextureHandler::LoadTextureFile(const CString& fileName, CSlot& slot, bool reportMissing)
{
    // A release leaves the old size in the slot, so without this a missing file would be counted
    // with the size of the slot's previous texture.
    slot.width = 0;
    slot.height = 0;
    const CString path = FindTextureFile(fileName);
    if (!FileExists(path))
    {
        if (reportMissing)
        {
            CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR) << "Couldn't find texture file: " << path << ".\n";
            CLogStream(__FILE__, __LINE__, LOG_APPLICATION_DEBUG) << "Couldn't find texture: " << path << "\n";
        }
        return false;
    }
    CString error;
    if (!CreateTextureFromFile(path, fileName.Find("-VOLUME", 0) >= 0, slot, error))
    {
        CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR)
            << "D3DXCreateTextureFromFileEx failed for file: " << path << " with error: " << error << "\n";
        CLogStream(__FILE__, __LINE__, LOG_APPLICATION_DEBUG) << "Failed to load texture: " << path << "\n";
        return false;
    }
    return true;
}

CString CTextureHandler::FindTextureFile(const CString& fileName)
{
    const auto known = m_files.find(fileName);
    if (known != m_files.end())
        return known->second;
    const CString path = GetTextureFilePath(fileName);
    // Only paths that exist are remembered, so a missing file is looked for again at the next
    // load.
    if (FileExists(path))
        m_files.emplace(fileName, path);
    return path;
}

bool CTextureHandler::CreateTextureFromFile(const CString& path, bool volume, CSlot& slot, CString& error) const
{
    CTextureImage image;
    if (!ReadTextureImageFile(path, image, error))
        return false;
    // Set before the device is asked, so a slot whose texture could not be created still has the
    // file's size.
    slot.width = image.GetWidth();
    slot.height = image.GetHeight();
    if (!volume)
    {
        image.volume = false;
        for (CTextureLevel& level : image.levels)
        {
            // Slices lie one after another, so cutting the bytes to one slice keeps the first. A 4
            // x 4 DXT1 level of four slices shrinks from 32 bytes to 8.
            level.depth = 1;
            level.bytes.resize(GetLevelSize(image.format, level.width, level.height, 1));
        }
    }
    slot.pixels = CopyFirstLevel(image);
    slot.texture = m_device ? m_device->CreateTexture(image) : nullptr;
    if (!slot.texture)
    {
        error = "D3DERR_INVALIDCALL";
        return false;
    }
    return true;
}

void CTextureHandler::ReleaseTexture(int slot)
{
    if (!IsValidSlot(slot) || m_slots[slot].referenceCount <= 0)
        return;
    CSlot& entry = m_slots[slot];
    // When Keep accepts, the count stays at 1 and that reference belongs to the delay.
    if (entry.referenceCount == 1 && CTextureReleaseDelay::Keep(*this, entry.name))
        return;
    if (--entry.referenceCount > 0)
        return;
    --m_textureCount;
    m_memoryTotal -= entry.width * entry.height * 4;
    entry.texture.reset();
    entry.pixels = CTexturePixels();
    // The name is the map's key, so it must be erased from the map before it is cleared.
    m_names.erase(entry.name);
    entry.name = CString();
}

void CTextureHandler::ReleaseTextureByName(const CString& fileName)
{
    auto found = m_names.find(fileName);
    if (found != m_names.end())
        ReleaseTexture(found->second);
}

bool CTextureHandler::ReloadTexture(int slot)
{
    if (!IsValidSlot(slot) || m_slots[slot].referenceCount <= 0)
        return false;
    CSlot& entry = m_slots[slot];
    // The old texture goes first, so a failed reload leaves the slot in use but without a texture.
    entry.texture.reset();
    const int width = entry.width;
    const int height = entry.height;
    CString error;
    const bool reloaded = CreateTextureFromFile(GetTextureFilePath(entry.name), false, entry, error);
    // The size of the first load is put back, so that the final release subtracts from the memory
    // total what the load added.
    entry.width = width;
    entry.height = height;
    return reloaded;
}

bool CTextureHandler::ReloadTextureByName(const CString& fileName)
{
    auto found = m_names.find(fileName);
    if (found == m_names.end())
    {
        CString backslashed = fileName;
        backslashed.ReplaceChar('/', '\\');
        found = m_names.find(backslashed);
    }
    return found != m_names.end() && ReloadTexture(found->second);
}

void CTextureHandler::LogUsage() const
{
    std::ostringstream report;
    report << "Texture manager info:\n--------------------\n\nNumber of textures: " << m_textureCount
           << "\n\nTextures:\n";
    for (int index = 0; index < kSlotCount; ++index)
    {
        const CSlot& slot = m_slots[index];
        if (slot.referenceCount == 0)
            continue;
        if (slot.texture)
            report << slot.name << " (" << slot.referenceCount << ")  [" << slot.width << "x" << slot.height << "]\n";
        else
            report << " *** ERROR *** " << slot.name << " (" << slot.referenceCount
                   << ")  This texture wasn't loaded!\n";
    }
    report << "\nMemory (not very accurate): " << m_memoryTotal << "\n";
    CLogStream(__FILE__, __LINE__, LOG_APPLICATION_DEBUG) << report.str().c_str();
}

void CTextureHandler::ReleaseAll()
{
    for (int index = 0; index < kSlotCount; ++index)
        m_slots[index].texture.reset();
    m_textureCount = 0;
}

CTexture* CTextureHandler::GetTexture(int slot) const
{
    // The slot keeps ownership: the pointer ends with the last release, a reload or ReleaseAll.
    return IsValidSlot(slot) ? m_slots[slot].texture.get() : nullptr;
}

std::pair<int, int> CTextureHandler::GetTextureSize(int slot) const
{
    if (!IsValidSlot(slot))
        return {0, 0};
    return {m_slots[slot].width, m_slots[slot].height};
}

const CTexturePixels* CTextureHandler::GetPixels(int slot) const
{
    // The texture is tested because the pixel copy is filled even when the device then fails to
    // create the texture.
    if (!IsValidSlot(slot) || !m_slots[slot].texture)
        return nullptr;
    return &m_slots[slot].pixels;
}

CTexture* CTextureHandler::FindTexture(const CString& fileName) const
{
    // An unknown name gives -1, which GetTexture turns into null. No user is counted.
    return GetTexture(GetTextureIndex(fileName));
}

std::pair<int, int> CTextureHandler::GetTextureSizeByName(const CString& fileName) const
{
    return GetTextureSize(GetTextureIndex(fileName));
}

int CTextureHandler::GetTextureIndex(const CString& fileName) const
{
    auto found = m_names.find(fileName);
    return found == m_names.end() ? -1 : found->second;
}

int CTextureHandler::GetReferenceCount(int slot) const
{
    return IsValidSlot(slot) ? m_slots[slot].referenceCount : 0;
}

const CString& CTextureHandler::GetTextureName(int slot) const
{
    // The reference is to the slot's own string, which the last release empties.
    return IsValidSlot(slot) ? m_slots[slot].name : GetEmptyString();
}
