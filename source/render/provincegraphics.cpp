/*
 * Sets up a province's record and counts how many are alive; the count also picks each new
 * record's frame phase.
 */
#include "source/render/provincegraphics.h"

#include "source/config/settings.h"
#include "source/map/building.h"
#include "source/map/maprenderingoptions.h"
#include "source/render/provinceobjects.h"

namespace
{
int g_liveRecords = 0;
} // namespace

// Records made one after another rebuild their icons in different frames.
CProvinceGraphics::CProvinceGraphics(CProvinceTemplate* provinceTemplate, CProvince* province,
                                     std::unique_ptr<CProvinceCollisionObject> meshObject)
    : m_provinceTemplate(provinceTemplate), m_province(province), m_meshObject(std::move(meshObject)),
      m_buildingModels(GetBuildingDataBase().GetBuildingCount(), nullptr), m_resourceModels(kResourceSlots, nullptr),
      m_weatherSimple(GetSettings()->GetMapRenderingOptions().GetAlwaysCounters()),
      m_framePhase(g_liveRecords % kFramePhases)
{
    // Raised after the phase is taken: the first record gets 0 and, with none destroyed meanwhile,
    // the sixteenth gets 15 % 15 = 0 again.
    ++g_liveRecords;
}

CProvinceGraphics::~CProvinceGraphics()
{
    --g_liveRecords;
}

int CProvinceGraphics::GetLiveCount()
{
    return g_liveRecords;
}
