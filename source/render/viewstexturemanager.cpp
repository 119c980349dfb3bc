/*
 * Fills per-province colours, border entries and fog into byte arrays on the CPU and turns them
 * into device textures on request. SetColors stores the table of province records that the colour
 * fills and RenderBorderLookup walk, so until it is called those loops find nothing. A fill writes
 * the staging bytes and sets the changed flag; Upload sees the flag and builds a new texture. A
 * lost device costs just the textures: the bytes survive, and a reset schedules a new colour and
 * fog fill through TickRefill.
 */
#include "source/render/viewstexturemanager.h"

#include <algorithm>
#include <cstring>

#include "morvanelib/graphics/deviceresources.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/textureimage.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/config/settings.h"
#include "source/frontend/frontend.h"
#include "source/game/gamestate.h"
#include "source/map/map.h"
#include "source/map/maprenderingoptions.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/render/bordermanager.h"
#include "source/render/mapmodetexels.h"
#include "source/render/provincegraphics.h"
#include "source/render/provincemanager.h"

namespace
{
// Least intel level at which the player sees a province through the fog.
constexpr int kIntelToSee = 2;

std::uint32_t ReadArgb(const std::vector<std::uint8_t>& texels, int provinceId)
{
    if (provinceId < 0 || provinceId >= kColorTextureSize * kColorTextureSize)
        return 0;
    // The bytes lie blue, green, red, alpha, so 0x10, 0x20, 0x30, 0xFF read as 0xFF302010.
    const std::uint8_t* bytes = texels.data() + GetColorTexelOffset(provinceId);
    return static_cast<std::uint32_t>(bytes[3]) << 24 | static_cast<std::uint32_t>(bytes[2]) << 16 |
           static_cast<std::uint32_t>(bytes[1]) << 8 | bytes[0];
}

// What the passes after a fill expect of the device; the fills themselves
// draw nothing.
void SetStatesAfterFill(CGraphics& graphics)
{
    CGraphicsDevice* device = graphics.GetDevice();
    if (!device)
        return;
    device->SetRenderState(kStateLighting, 0);
    device->SetRenderState(kStateSrcBlend, kBlendSrcAlpha);
    device->SetRenderState(kStateDestBlend, kBlendInvSrcAlpha);
    device->SetTextureStageState(0, kStageColorOp, kStageOpModulate);
    device->SetRenderState(kStateZWriteEnable, 1);
    device->SetRenderState(kStateZEnable, 1);
    device->SetRenderState(kStateAlphaBlendEnable, 0);
}

bool IsFrontEnd()
{
    return dynamic_cast<const CFrontEnd*>(GetCurrentIdler()) != nullptr;
}

// An id without a province counts as controller index 0, so two such ids compare as having the
// same controller.
int GetControllerIndex(const CMap& map, int provinceId)
{
    const CProvince* province = map.GetProvince(provinceId);
    return province ? province->GetController().GetIndex() : 0;
}
} // namespace

CViewsTextureManager::CViewsTextureManager(CGraphics& graphics, CProvinceManager& manager)
    : m_graphics(graphics), m_manager(manager),
      m_primary(kColorTextureSize, kColorTextureSize, 4), m_secondary(kColorTextureSize, kColorTextureSize, 4),
      m_borderLookup(kBorderLookupSize, kBorderLookupSize, 4), m_fog(kFogTextureWidth, kFogTextureHeight, 1)
{
    m_graphics.RegisterLostDeviceObject(this);
    // This also starts the countdown, so a first refill comes from TickRefill without a device
    // reset.
    OnReset();
}

CViewsTextureManager::~CViewsTextureManager()
{
    // Unregistered first, so that no device callback reaches the object while it is being taken
    // down.
    m_graphics.UnregisterLostDeviceObject(this);
    OnLost();
}

void CViewsTextureManager::OnLost()
{
    // The staging bytes stay. Resetting an empty pointer does nothing, so a second call, as from
    // the destructor after a loss, changes nothing.
    for (CStagedTexture* staged : {&m_primary, &m_secondary, &m_borderLookup, &m_fog})
        staged->texture.reset();
}

// The textures come again from their staging copies at their next use; the
// copies themselves are refilled a few frames on, as the records may have
// changed meanwhile.
void CViewsTextureManager::OnReset()
{
    for (CStagedTexture* staged : {&m_primary, &m_secondary, &m_borderLookup, &m_fog})
        staged->changed = true;
    m_refillPending = true;
    m_refillCountdown = kRefillFrames;
}

void CViewsTextureManager::SetColors(const std::vector<CProvinceGraphics*>& provinces)
{
    // 65536 entries still pass; a larger table leaves the former one and its texels in use.
    if (provinces.size() > kMostColorEntries)
    {
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "A colour table of " << provinces.size()
                                                  << " entries is more than the colour textures hold; refused.\n";
        return;
    }
    // The pointers are copied, not the records, and later fills read through them: the records
    // must live until another table replaces this one.
    m_colorTable = provinces;
    FillColorTextures();
    FillFogOfWar();
}

void CViewsTextureManager::TickRefill()
{
    // The countdown stands still while no refill is pending.
    if (!m_refillPending || --m_refillCountdown > 0)
        return;
    m_refillPending = false;
    Refill();
}

void CViewsTextureManager::Refill()
{
    FillColorTextures();
    FillFogOfWar();
}

void CViewsTextureManager::FillColorTextures()
{
    const int mapModeWord = GetSettings()->GetMapRenderingOptions().GetMapMode();
    FillColorTexture(m_primary, true, mapModeWord);
    FillColorTexture(m_secondary, false, mapModeWord);
    SetStatesAfterFill(m_graphics);
}

void CViewsTextureManager::FillColorTexture(CStagedTexture& staged, bool primary, int mapModeWord)
{
    std::uint8_t* texels = staged.texels.data();
    for (std::size_t id = 1; id < m_colorTable.size(); ++id)
    {
        const CProvinceGraphics* record = m_colorTable[id];
        // An empty entry keeps the texel it had from an earlier fill.
        if (!record)
            continue;
        // Selection is read at fill time, so a change of it shows after the next fill.
        const bool selected = record->GetProvince() && record->GetProvince()->IsSelected();
        const CTexelBytes bytes =
            ProcessMapModeColor(primary ? record->m_primaryColor : record->m_secondaryColor, selected, mapModeWord);
        std::memcpy(texels + GetColorTexelOffset(static_cast<int>(id)), bytes.data(), bytes.size());
    }
    staged.changed = true;
}

void CViewsTextureManager::FillFogOfWar()
{
    const CMap& map = m_manager.GetMap();
    const CCurrentGameState& state = GetCurrentGameState();
    const CCountryTag& player = state.GetPlayerCountry();
    m_fog.changed = true;
    // Without a player country, in the front end or with an empty map there is no view to work
    // out: the whole texture becomes 255, and sizes of 0 do not reach FillFogTexels.
    if (player.IsNull() || IsFrontEnd() || map.GetMapWidth() <= 0 || map.GetMapHeight() <= 0)
    {
        std::fill(m_fog.texels.begin(), m_fog.texels.end(), 255);
        return;
    }
    // Whether each id is seen, looked up once rather than four times a texel.
    std::vector<std::uint8_t> seen(static_cast<std::size_t>(map.GetProvinceTemplateCount()) + 1,
                                   state.IsFogOfWar() ? 0 : 1);
    // Ids without a province keep the starting value, 0 under fog of war and 1 without it. Slot 0
    // is unused; the one extra slot lets an id be the index.
    for (std::size_t id = 1; id < seen.size(); ++id)
    {
        if (const CProvince* province = map.GetProvince(static_cast<int>(id)))
            seen[id] = province->GetIntelLevel(player) >= kIntelToSee ? 1 : 0;
    }
    const std::uint8_t noProvince = state.IsFogOfWar() ? 0 : 1;
    FillFogTexels(m_fog.texels, map.GetMapWidth(), map.GetMapHeight(), [&](int x, int y) {
        const int id = map.GetProvinceIdAt(x, y);
        return id > 0 && static_cast<std::size_t>(id) < seen.size() ? seen[id] : noProvince;
    });
}

void CViewsTextureManager::RenderBorderLookup()
{
    // Cleared first, because an id writes just the entries it has: one that goes from 9 entries to
    // 7 would otherwise keep two old ones.
    std::fill(m_borderLookup.texels.begin(), m_borderLookup.texels.end(), 0);
    for (std::size_t id = 1; id < m_colorTable.size(); ++id)
    {
        if (!m_colorTable[id])
            continue;
        // The table is in order of id, so the later ids lie outside as well and the loop can stop.
        // The flag keeps the message to one per manager.
        if (static_cast<int>(id) > kLastBorderLookupId)
        {
            if (!m_outsideLogged)
                CLogStream(__FILE__, __LINE__, LOG_ERROR)
                    << "Province ids from " << id << " on lie outside the border lookup texture; left out.\n";
            m_outsideLogged = true;
            break;
        }
        FillBorderEntries(static_cast<int>(id), *m_colorTable[id]);
    }
    m_borderLookup.changed = true;
    SetStatesAfterFill(m_graphics);
    // SetStatesAfterFill leaves the alpha test as it is; after a border fill it is switched on as
    // well.
    if (CGraphicsDevice* device = m_graphics.GetDevice())
        device->SetRenderState(kStateAlphaTestEnable, 1);
}

// Neighbours first, then border keys; entries past the 14 an id owns would
// overwrite the next id's and are left out.
void CViewsTextureManager::FillBorderEntries(int provinceId, const CProvinceGraphics& record)
{
    const CMap& map = m_manager.GetMap();
    std::vector<std::uint32_t> entries;
    const int controller = GetControllerIndex(map, provinceId);
    if (const CProvinceTemplate* provinceTemplate = record.GetTemplate())
    {
        // A neighbour's entry tells whether it has the same controller as this province.
        for (const CAdjacency& adjacency : provinceTemplate->GetAdjacencies())
            entries.push_back(GetNeighbourEntryColor(GetControllerIndex(map, adjacency.province) == controller));
    }
    const CBorderManager* borders = m_manager.GetBorderManager();
    for (const CPoint<int>& key : m_manager.GetBorderKeys(provinceId))
    {
        // Without a border manager the key still takes its slot, with default values, so the
        // number of entries does not depend on the manager.
        const CBorderKeyValues values = borders ? borders->GetKeyValues(key) : CBorderKeyValues{};
        entries.push_back(GetBorderKeyEntryColor(values.a, values.c, values.d));
    }
    // With 12 neighbours and 4 keys there are 16 entries; the first 14 stay and the last two keys
    // fall out.
    if (entries.size() > kBorderEntriesPerProvince)
    {
        if (!m_spillLogged)
            CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Province " << provinceId << " has " << entries.size()
                                                      << " border lookup entries; only the first "
                                                      << kBorderEntriesPerProvince << " are kept.\n";
        m_spillLogged = true;
        entries.resize(kBorderEntriesPerProvince);
    }
    for (std::size_t entry = 0; entry < entries.size(); ++entry)
        WriteBorderEntry(provinceId, static_cast<int>(entry), entries[entry]);
}

void CViewsTextureManager::WriteBorderEntry(int provinceId, int entry, std::uint32_t argb)
{
    const CTexelBytes bytes = ToTexelBytes(argb);
    std::memcpy(m_borderLookup.texels.data() + GetBorderTexelOffset(provinceId, entry), bytes.data(), bytes.size());
}

std::uint32_t CViewsTextureManager::GetPrimaryTexel(int provinceId) const
{
    return ReadArgb(m_primary.texels, provinceId);
}

std::uint32_t CViewsTextureManager::GetSecondaryTexel(int provinceId) const
{
    return ReadArgb(m_secondary.texels, provinceId);
}

CTexture* CViewsTextureManager::Upload(CStagedTexture& staged)
{
    CGraphicsDevice* device = m_graphics.GetDevice();
    if (!device)
        return nullptr;
    // A changed copy gets a whole new texture, so a pointer handed out earlier ends here, as it
    // does on a lost device. If creation gives null, the next call tries again.
    if (staged.changed || !staged.texture)
        staged.texture = CreateDeviceTexture(*device, staged.width, staged.height, staged.bytesPerTexel, staged.texels);
    staged.changed = false;
    return staged.texture.get();
}

std::unique_ptr<CTexture> CViewsTextureManager::CreateDeviceTexture(CGraphicsDevice& device, int width, int height,
                                                                    int bytesPerTexel,
                                                                    const std::vector<std::uint8_t>& texels)
{
    CTextureImage image;
    CTextureLevel& level = image.levels.emplace_back();
    level.width = width;
    level.height = height;
    // Four bytes go out per texel whatever comes in: 1024 grey bytes become 4096.
    level.bytes.resize(texels.size() / bytesPerTexel * 4);
    std::uint8_t* out = level.bytes.data();
    for (std::size_t texel = 0; texel < texels.size(); texel += bytesPerTexel, out += 4)
    {
        const std::uint8_t* in = texels.data() + texel;
        const bool grey = bytesPerTexel == 1;
        // Blue and red change places: 10, 20, 30, 255 comes out as 30, 20, 10, 255, and a grey 200
        // as 200, 200, 200, 255.
        out[0] = grey ? in[0] : in[2];
        out[1] = grey ? in[0] : in[1];
        out[2] = in[0];
        out[3] = grey ? 255 : in[3];
    }
    return device.CreateTexture(image);
}
