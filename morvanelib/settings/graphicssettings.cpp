/*
 * Reads and writes the graphics block, gathers the screen's modes into sizes with their refresh
 * rates, and picks a size and rate near to a request. ChooseResolution and EnsureRefreshRate
 * search the list that EnumerateDisplayModes fills, so that one has to run first; on an empty list
 * the former returns the size asked for and the latter settles on 60. A refresh rate of 0 stands
 * for none chosen yet. Multisample support is held in a table shared by the whole process, not in
 * the settings object.
 */
#include "morvanelib/settings/graphicssettings.h"

#include <algorithm>
#include <cstdlib>

#include "morvanelib/graphics/graphicssystem.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"

namespace
{

constexpr int kMinimumWidth = 1024;
constexpr int kMinimumHeight = 768;
constexpr int kSmallestShadowSize = 256;
constexpr int kLargestShadowSize = 4096;
constexpr int kLowestUsableRefresh = 50;
constexpr int kUnsetRefresh = 60;
// Sizes and rates this far off or more are no candidates.
constexpr int kFarOff = 1000;
constexpr int kMultisampleEntries = 15;

// One table for the process, entry i for i + 2 samples.
CMultisampleEntry* GetMultisampleTable()
{
    // Built on the first call. Entries start as unsupported, so GetMultisampleLevel answers 0
    // until the matching entry has been marked.
    static CMultisampleEntry table[kMultisampleEntries] = {{2}, {3},  {4},  {5},  {6},  {7},  {8}, {9},
                                                           {10}, {11}, {12}, {13}, {14}, {15}, {16}};
    return table;
}

// The lowest rate below kFarOff, or 60 when there is none.
int GetLowestRefresh(const CDisplayMode& mode)
{
    // Starting at kFarOff lets an empty list and a list of rates from 1000 up end the same way, at
    // 60. Rates of 100 and 75 give 75.
    int lowest = kFarOff;
    for (int rate : mode.refreshRates)
        lowest = std::min(lowest, rate);
    return lowest < kFarOff ? lowest : kUnsetRefresh;
}

// The rate nearest to the one asked for; the first of equal distances.
int GetNearestRefresh(const CDisplayMode& mode, int wanted)
{
    int nearest = wanted;
    // -1 means that no rate has been compared yet, so the first one is taken however far off it
    // is. An empty list returns the wanted rate unchanged. Wanting 70 from 60 and 75 gives
    // distances 10 and 5, hence 75.
    int best = -1;
    for (int rate : mode.refreshRates)
    {
        const int distance = std::abs(rate - wanted);
        if (best < 0 || distance < best)
        {
            best = distance;
            nearest = rate;
        }
    }
    return nearest;
}

// Of the modes that match in one dimension, the one nearest in the other,
// counting only differences below kFarOff; null when there is none.
template <typename TMatches, typename TOther>
const CDisplayMode* FindNearest(const CArray<CDisplayMode>& modes, TMatches matches, TOther other, int wanted)
{
    // Points into the caller's array, so the result has to be used before that array changes.
    const CDisplayMode* nearest = nullptr;
    int best = kFarOff;
    for (const CDisplayMode& mode : modes)
    {
        const int difference = std::abs(other(mode) - wanted);
        // The strict comparison keeps the earlier mode on a tie and refuses a difference of
        // exactly 1000.
        if (matches(mode) && difference < best)
        {
            best = difference;
            nearest = &mode;
        }
    }
    return nearest;
}

int ToShadowSize(int size)
{
    if (size <= 0)
        return kSmallestShadowSize;
    // Doubling from 1 rounds a size between two powers up: 1500 gives 2048, while 1024 stays. The
    // second condition ends the loop at 4096, so a huge size cannot overflow the doubling.
    int power = 1;
    while (power < size && power < kLargestShadowSize)
        power *= 2;
    return power;
}

void ReadResolution(CTokenReader& reader, int& width, int& height)
{
    reader.ReadPoint(width, height);
    // Each dimension is raised on its own, without keeping the proportions: 800 x 900 becomes 1024
    // x 900.
    if (width < kMinimumWidth)
    {
        CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR) << "Resolution width to low. Setting it to 1024.\n";
        width = kMinimumWidth;
    }
    if (height < kMinimumHeight)
    {
        CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR) << "Resolution height to low. Setting it to 768.\n";
        height = kMinimumHeight;
    }
}
} // namespace

void CGraphicsSettings::WriteFields(CTokenWriter& writer)
{
    writer.WritePoint(kKeywordSize, m_width, m_height);
    writer.WriteInt(kKeywordRefreshRate, m_refreshRate);
    writer.WriteBool(kKeywordFullScreen, m_fullScreen);
    writer.WriteBool(kKeywordShadows, m_shadows);
    writer.WriteInt(kKeywordShadowSize, m_shadowSize);
    writer.WriteInt(kKeywordMultisampling, m_multisampling);
    writer.WriteInt(kKeywordAnisotropicFiltering, m_anisotropicFiltering);
    writer.WriteFloat(kKeywordGamma, m_gamma);
    // The last three fields are written only when they differ from their defaults of 0, true and
    // false; a fresh object that reads a file without them holds the same values. The debug
    // monitor is also left out when another adapter is chosen.
    if (m_adapter != 0)
        writer.WriteInt(kKeywordAdapter, m_adapter);
    if (!m_vsync)
        writer.WriteBool(kKeywordVsync, false);
    if (m_debugMonitor && m_adapter == 0)
        writer.WriteBool(kKeywordDebugmonitor, true);
}

void CGraphicsSettings::ReadField(CTokenReader& reader, int key)
{
    // These take the values of the old keys, which must be consumed for the reader to get to the
    // next key. WriteFields does not know those keys, so the next save drops them.
    bool droppedFlag = false;
    int droppedNumber = 0;
    switch (key)
    {
    case kKeywordSize:
        return ReadResolution(reader, m_width, m_height);
    case kKeywordRefreshRate:
        return reader.ReadInt(m_refreshRate);
    case kKeywordFullScreen:
        return reader.ReadBool(m_fullScreen);
    case kKeywordShadows:
        return reader.ReadBool(m_shadows);
    case kKeywordShadowSize:
        reader.ReadInt(m_shadowSize);
        // Rounded at once, so a 1500 in the file is held, and later saved, as 2048.
        m_shadowSize = ToShadowSize(m_shadowSize);
        return;
    case kKeywordMultisampling:
        return reader.ReadInt(m_multisampling);
    case kKeywordAnisotropicFiltering:
        return reader.ReadInt(m_anisotropicFiltering);
    case kKeywordGamma:
        return reader.ReadFloat(m_gamma);
    case kKeywordAdapter:
        return reader.ReadInt(m_adapter);
    case kKeywordVsync:
        return reader.ReadBool(m_vsync);
    case kKeywordDebugmonitor:
        return reader.ReadBool(m_debugMonitor);
    // Keys of earlier versions: read and dropped.
    case kKeywordFirstRun:
    case kKeywordAntiAliasGeometry:
    case kKeywordDynamicLights:
        return reader.ReadBool(droppedFlag);
    case kKeywordUserAnisotropy:
        return reader.ReadInt(droppedNumber);
    default:
        return CPersistent::ReadField(reader, key);
    }
}

void CGraphicsSettings::EnumerateDisplayModes(TGraphicsSystem& system)
{
    // The list is rebuilt on each call. 1920 x 1080 at 60, the same size at 75 and 1280 x 720 at
    // 60 leave one entry, 1920 x 1080 with the rates 60 and 75.
    m_displayModes.RemoveAll();
    for (const CScreenMode& screenMode : system.GetScreenModes())
    {
        if (screenMode.refreshRate < kLowestUsableRefresh || screenMode.width < kMinimumWidth ||
            screenMode.height < kMinimumHeight)
            continue;
        CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE) << "Usable res: " << screenMode.width << " "
                                                           << screenMode.height << " " << screenMode.refreshRate
                                                           << "\n";
        auto same = std::find_if(m_displayModes.begin(), m_displayModes.end(), [&](const CDisplayMode& mode) {
            return mode.width == screenMode.width && mode.height == screenMode.height;
        });
        if (same != m_displayModes.end())
        {
            // The copy goes back to its own index, so the size keeps its place in the list;
            // FindNearest settles ties by that order.
            CDisplayMode mode = *same;
            mode.refreshRates.Add(screenMode.refreshRate);
            m_displayModes.SetAt(static_cast<int>(same - m_displayModes.begin()), mode);
            continue;
        }
        CDisplayMode mode{screenMode.width, screenMode.height, {}};
        mode.refreshRates.Add(screenMode.refreshRate);
        m_displayModes.Add(mode);
    }
}

std::pair<int, int> CGraphicsSettings::ChooseResolution(int width, int height, bool lowestRefresh)
{
    auto widthOf = [](const CDisplayMode& mode) { return mode.width; };
    auto heightOf = [](const CDisplayMode& mode) { return mode.height; };
    // Tries an exact match, then the same height with the nearest width, then the same width with
    // the nearest height. With 1600 x 1080 and 1920 x 1080 on offer, 1900 x 1080 gives 1920 x
    // 1080, but 1900 x 1000 matches neither dimension and is returned as it came. m_width and
    // m_height are not touched.
    const CDisplayMode* chosen = FindNearest(
        m_displayModes, [&](const CDisplayMode& mode) { return mode.width == width && mode.height == height; },
        widthOf, width);
    if (!chosen)
        chosen = FindNearest(
            m_displayModes, [&](const CDisplayMode& mode) { return mode.height == height; }, widthOf, width);
    if (!chosen)
        chosen = FindNearest(
            m_displayModes, [&](const CDisplayMode& mode) { return mode.width == width; }, heightOf, height);
    if (!chosen)
    {
        CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR)
            << "The resolution \"" << width << "x" << height
            << "\" (or something similar) isn't supported by your screen. Please change resolution in "
               "settings.txt.\n";
        return {width, height};
    }
    // A rate of 0 stays 0 here unless the lowest is asked for, which leaves the choice to
    // EnsureRefreshRate.
    if (lowestRefresh)
        m_refreshRate = GetLowestRefresh(*chosen);
    else if (m_refreshRate != 0)
        m_refreshRate = GetNearestRefresh(*chosen, m_refreshRate);
    return {chosen->width, chosen->height};
}

void CGraphicsSettings::EnsureRefreshRate()
{
    if (m_refreshRate != 0)
        return;
    for (const CDisplayMode& mode : m_displayModes)
    {
        // Only the height is compared, and the first mode that has it supplies its lowest rate.
        if (mode.height == m_height)
        {
            m_refreshRate = GetLowestRefresh(mode);
            break;
        }
    }
    if (m_refreshRate == 0)
        m_refreshRate = kUnsetRefresh;
}

int CGraphicsSettings::GetMultisampleLevel() const
{
    // This check has to come before the lookup, because GetMultisampleEntry clamps its index: 20
    // samples would otherwise be judged by the entry for 16. A setting of 4 looks at entry 2.
    if (m_multisampling < 2 || m_multisampling > kMultisampleEntries + 1)
        return 0;
    return GetMultisampleEntry(m_multisampling - 2).supported ? m_multisampling : 0;
}

CMultisampleEntry& CGraphicsSettings::GetMultisampleEntry(int index)
{
    // The reference leads into the shared table, so a change made through it shows in every
    // settings object.
    return GetMultisampleTable()[std::clamp(index, 0, kMultisampleEntries - 1)];
}

void CGraphicsSettings::SetWindowResolution(int width, int height)
{
    // The minimum size that reading applies is not applied here.
    m_width = width;
    m_height = height;
}
