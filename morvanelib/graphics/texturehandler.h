#pragma once

#include <map>
#include <memory>
#include <utility>

#include "morvanelib/core/string.h"
#include "morvanelib/graphics/textureimage.h"

class CGraphicsDevice;
class CTexture;

// The one cache of textures read from files. A user loads a file by name
// once and keeps the slot index (0 to 9999; -1 none) it gets back; loads of
// a name already loaded only count a user more, and the texture goes with
// its last user. A ".dds" file beside a requested ".tga" is read in its
// place, and a name holding "-VOLUME" gives a volume texture.
class CTextureHandler
{
public:
    static constexpr int kSlotCount = 10000;

    CTextureHandler();
    virtual ~CTextureHandler();
    CTextureHandler(const CTextureHandler&) = delete;
    CTextureHandler& operator=(const CTextureHandler&) = delete;

    // Loads need a device.
    void SetDevice(CGraphicsDevice* device) { m_device = device; }

    // A missing or unreadable file still takes a slot, without a texture.
    // -1, logged, when every slot is in use.
    int LoadTexture(const CString& fileName, bool reportMissing);
    // A slot that is free already is left as it is.
    void ReleaseTexture(int slot);
    void ReleaseTextureByName(const CString& fileName);
    // Reads the slot's file again, always as a 2D texture.
    bool ReloadTexture(int slot);
    // Also finds a name loaded with '\' where this one has '/'.
    bool ReloadTextureByName(const CString& fileName);
    // The report of the slots in use, on the application debug channel.
    void LogUsage() const;
    // Drops every texture; names and counts stay.
    void ReleaseAll();

    int FindFreeSlot();
    CTexture* GetTexture(int slot) const;
    std::pair<int, int> GetTextureSize(int slot) const;
    // The slot's first level as read from the file; null for a free slot or
    // a texture that did not load.
    const CTexturePixels* GetPixels(int slot) const;
    CTexture* FindTexture(const CString& fileName) const;
    std::pair<int, int> GetTextureSizeByName(const CString& fileName) const;
    // -1 when the name is not loaded.
    int GetTextureIndex(const CString& fileName) const;
    int GetReferenceCount(int slot) const;
    const CString& GetTextureName(int slot) const;
    int GetTextureCount() const { return m_textureCount; }
    int GetMemoryTotal() const { return m_memoryTotal; }

    // Where the next search for a free slot starts, shared by every handler.
    static int& GetFreeSlotCursor();

private:
    struct CSlot
    {
        std::unique_ptr<CTexture> texture;
        CString name;
        int width = 0;
        int height = 0;
        int referenceCount = 0;
        CTexturePixels pixels;
    };

    bool LoadTextureFile(const CString& fileName, CSlot& slot, bool reportMissing);
    // GetTextureFilePath, asked once per name that has a file: probing for a
    // ".dds" of another case reads the whole directory.
    CString FindTextureFile(const CString& fileName);
    // Reads the file into the slot's texture and pixels; false with the
    // reason when it fails.
    bool CreateTextureFromFile(const CString& path, bool volume, CSlot& slot, CString& error) const;
    static bool IsValidSlot(int slot) { return slot >= 0 && slot < kSlotCount; }

    std::unique_ptr<CSlot[]> m_slots;
    std::map<CString, int> m_names;
    std::map<CString, CString> m_files;
    CGraphicsDevice* m_device = nullptr;
    int m_textureCount = 0;
    int m_memoryTotal = 0;
};

// The file a texture name is read from: a ".dds" beside a ".tga" wins.
CString GetTextureFilePath(const CString& fileName);
