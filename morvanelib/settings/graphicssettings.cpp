#include "morvanelib/settings/graphicssettings.h"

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

int ToShadowSize(int size)
{
    if (size <= 0)
        return kSmallestShadowSize;
    int power = 1;
    while (power < size && power < kLargestShadowSize)
        power *= 2;
    return power;
}

void ReadResolution(CTokenReader& reader, int& width, int& height)
{
    reader.ReadPoint(width, height);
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
    if (m_adapter != 0)
        writer.WriteInt(kKeywordAdapter, m_adapter);
    if (!m_vsync)
        writer.WriteBool(kKeywordVsync, false);
    if (m_debugMonitor && m_adapter == 0)
        writer.WriteBool(kKeywordDebugmonitor, true);
}

void CGraphicsSettings::ReadField(CTokenReader& reader, int key)
{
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
