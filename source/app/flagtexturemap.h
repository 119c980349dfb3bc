#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "morvanelib/core/point.h"
#include "morvanelib/core/string.h"
#include "morvanelib/graphics/textureimage.h"

class CCountryDataBase;
class CGraphicsDevice;
class CTexture;

// Where the flag pictures and the atlas cache are.
struct CFlagPaths
{
    // Holds "flagfiles.txt" and "flagfiles.tga".
    CString cacheFolder;
    // The pictures; a mod that extends the folder is looked in first.
    CString baseFolder;
    CString modFolder;
    bool extend = false;

    CString GetPicturePath(const CString& name) const;
    CString GetCachePath(const char* name) const { return cacheFolder + CString(name); }
};

// Every country's flag in one texture, a cell per country: the country of
// tag index n has cell n - 1, row by row. The atlas is built from the flag
// pictures once and kept on disc ("flagfiles.txt" names the pictures,
// "flagfiles.tga" is the atlas) until a picture is newer or the countries
// change.
class CFlagTextureMap
{
public:
    CFlagTextureMap(int cellWidth, int cellHeight);
    ~CFlagTextureMap();

    // (columns, rows) for that many countries, index 0 included.
    static CPoint<int> ComputeGrid(int countryCount);

    // The progress is told whether the atlas is rebuilt. Without a device
    // the atlas is built and saved but no texture is made.
    void Load(const CFlagPaths& paths, const CCountryDataBase& countries, CGraphicsDevice* device,
              const std::function<void(bool rebuilding)>& progress);
    bool IsCacheStale(const CFlagPaths& paths, const std::vector<CString>& expected) const;
    void SetGrid(int countryCount);
    // The top left (u, v) of the country's cell; index 0 counts as 1.
    std::pair<float, float> GetFlagCoords(int countryIndex) const;
    CPoint<int> GetGridSize() const { return m_grid; }
    CTexture* GetTexture() const { return m_texture.get(); }
    // Equal indices keep the order they came in.
    void InsertFlag(int countryIndex, CTextureImage picture);
    void Clear();

private:
    struct CPending
    {
        int index;
        CTextureImage picture;
    };

    void ReadPictures(const CFlagPaths& paths, const CCountryDataBase& countries, const std::vector<CString>& names,
                      bool rebuilding);
    CTextureImage BuildAtlas(const CCountryDataBase& countries);
    void CopyIntoCell(const CTextureImage& picture, CTextureImage& atlas, int column, int row) const;

    int m_cellWidth;
    int m_cellHeight;
    CPoint<int> m_grid{1, 1};
    std::vector<CPending> m_pending;
    std::unique_ptr<CTexture> m_texture;
};

// The pictures an atlas of these countries holds, in index order.
std::vector<CString> GetExpectedFlagNames(const CCountryDataBase& countries);
