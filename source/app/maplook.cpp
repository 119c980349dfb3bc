/*
 * Paints a picture of the map in country colours in two steps. MakeMapLookColours fills a table
 * with one packed colour per province id, and PaintMapLook looks up each pixel's id in it, so the
 * painter needs neither the map nor the game state.
 */
#include "source/app/maplook.h"

#include <algorithm>

#include "morvanelib/io/bitmap.h"
#include "morvanelib/tokens/color.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/game/gamestate.h"
#include "source/map/map.h"
#include "source/map/province.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;

std::uint32_t Pack(const CColor& colour)
{
    // The mask drops the alpha byte: 0xFF102030 becomes 0x102030.
    return colour.ToARGB() & 0xFFFFFF;
}

std::uint32_t PackDarker(const CColor& colour)
{
    constexpr float kSubjectShade = 0.75f;
    return Pack(CColor(colour.GetRed() * kSubjectShade, colour.GetGreen() * kSubjectShade,
                       colour.GetBlue() * kSubjectShade, colour.GetAlpha()));
}

// Only countries that players lead, and, darker, the subjects of such.
std::uint32_t PlayerColour(const CProvince& province)
{
    const CCurrentGameState& game = GetCurrentGameState();
    const CCountryTag& controller = province.GetController();
    const CCountry* country = controller.GetCountry();
    if (country == nullptr)
        return kBlack;
    // A player's country colours a province only if the province also has an owner; otherwise it
    // stays black.
    if (!game.IsAIControlled(controller))
        return province.GetOwner().GetIndex() != 0 ? Pack(country->GetColor(0)) : kBlack;
    // A subject led by the AI takes its overlord's colour, not its own, and only while a player
    // leads the overlord.
    const CCountry* overlord = country->GetOverlord().GetCountry();
    if (country->IsSubject() && overlord != nullptr && !game.IsAIControlled(country->GetOverlord()))
        return PackDarker(overlord->GetColor(0));
    return kBlack;
}

std::uint32_t ControllerColour(const CProvince& province)
{
    const CCountryTag& controller = province.GetController();
    const CCountry* country = controller.GetIndex() != 0 ? controller.GetCountry() : nullptr;
    return country != nullptr ? Pack(country->GetColor(0)) : kBlack;
}

} // namespace

std::vector<std::uint32_t> MakeMapLookColours(const CMap& map, bool playerColouring)
{
    // A negative count would turn into a huge size in the cast, so it is raised to 0 first.
    std::vector<std::uint32_t> colours(static_cast<std::size_t>(std::max(map.GetNumProvinces(), 0)), kWhite);
    for (int id = 1; id < static_cast<int>(colours.size()); ++id) {
        const CProvince* province = map.GetProvince(id);
        if (province == nullptr || !province->IsLand())
            continue;
        colours[id] = playerColouring ? PlayerColour(*province) : ControllerColour(*province);
    }
    return colours;
}

std::unique_ptr<CBitmap> PaintMapLook(const CBitmap& ids, const std::vector<std::uint32_t>& colours)
{
    auto image = std::make_unique<CBitmap>(ids.GetWidth(), ids.GetHeight(), 24);
    const std::size_t known = colours.size();
    const int step = ids.GetBytesPerPixel();
    if (step < 2)
        return image;
    for (int row = 0; row < ids.GetHeight(); ++row) {
        const std::uint8_t* in = ids.GetRow(row);
        std::uint8_t* out = image->GetRow(row);
        for (int x = 0; x < ids.GetWidth(); ++x, in += step, out += 3) {
            // The id's low byte comes first: 0x34, 0x12 gives 0x1234, which is 4660. Further bytes
            // of a wider pixel are skipped by the step.
            const std::size_t id = in[0] | in[1] << 8;
            const std::uint32_t colour = id < known ? colours[id] : kWhite;
            // Stored as blue, green, red: 0x102030 is written as 0x30, 0x20, 0x10.
            out[0] = static_cast<std::uint8_t>(colour);
            out[1] = static_cast<std::uint8_t>(colour >> 8);
            out[2] = static_cast<std::uint8_t>(colour >> 16);
        }
    }
    return image;
}
