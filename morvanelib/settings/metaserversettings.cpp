#include "morvanelib/settings/metaserversettings.h"

#include "morvanelib/platform/processholder.h"

namespace {

CProcessHolder<CMetaserverSettings> g_settings;

} // namespace

CMetaserverSettings& GetMetaserverSettings()
{
    return g_settings.Get();
}

void DestroyMetaserverSettings()
{
    g_settings.Release();
}
