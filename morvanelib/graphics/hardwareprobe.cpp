/*
 * Fills a fixed hardware report in the constructor, so that Probe can return it without asking a
 * device.
 */
#include "morvanelib/graphics/hardwareprobe.h"

CFixedHardwareProbe::CFixedHardwareProbe()
{
    m_report.videoMemoryBytes = 268435456;
    m_report.adapters.push_back("Fixed graphics adapter");
    // Sample counts are stored from 2 up: 2, 4 and 8 fill indices 0, 2 and 6.
    for (int samples : {2, 4, 8})
        m_report.multisampleQualityLevels[samples - 2] = 1;
    m_report.hardwareDevice = true;
    m_report.softwareDevice = true;
    m_report.capabilities = {true, 16, 8, 4, 0, 8, 0x300, 0x300};
    m_report.identifier.description = "Fixed graphics adapter";
    m_report.identifier.driver = "fixed";
    m_report.identifier.deviceIdentifier = "{00000000-0000-0000-0000-000000000000}";
}
