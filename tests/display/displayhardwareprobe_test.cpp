/*
 * Probes the display's real driver, first directly and then through the graphics settings.
 */
#include "morvanelib/graphics/displayhardwareprobe.h"

#include <gtest/gtest.h>

#include <memory>

#include "morvanelib/settings/graphicssettings.h"

namespace
{
TEST(DisplayHardwareProbeTest, TheDisplaysDriverMakesAThreeThreeCoreDevice)
{
    const CHardwareReport report = CDisplayHardwareProbe().Probe();
    EXPECT_TRUE(report.softwareDevice);
    ASSERT_EQ(report.adapters.size(), 1u);
    // The fatal size check above makes index 0 valid here.
    EXPECT_FALSE(report.adapters[0].IsEmpty());
    EXPECT_EQ(report.capabilities.vertexShaderVersion, 0x300);

    CGraphicsSettings settings;
    // The probe is installed first, because DetectHardware fills in the settings checked below.
    settings.SetHardwareProbe(std::make_shared<CDisplayHardwareProbe>());
    settings.DetectHardware();
    EXPECT_TRUE(settings.m_vertexProcessing == 0x40 || settings.m_vertexProcessing == 0x20);
    EXPECT_GT(settings.m_videoMemory, 0);
    EXPECT_EQ(settings.m_pixelShaderVersion, 0x300);
    EXPECT_TRUE(settings.m_instancing);
}
} // namespace
