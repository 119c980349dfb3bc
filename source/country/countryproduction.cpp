/*
 * Keeps the production and deployment queues, and has the production slider recount its need
 * whenever an item enters or leaves.
 */
#include <memory>

#include "source/common/queuemove.h"
#include "source/country/country.h"
#include "source/economy/construction.h"
#include "source/economy/distributeproduction.h"
#include "source/units/deployment.h"

namespace {

constexpr int kProductionSlider = 1;

} // namespace

void CCountry::AddToProductionQueue(CConstruction* item)
{
    // The cast is unchecked: the entry at kProductionSlider must be a CDistributeProduction.
    m_productionQueue.AddTail(item);
    static_cast<CDistributeProduction*>(m_distribution.GetAt(kProductionSlider))->RecountNeed();
}

void CCountry::RemoveFromProductionQueue(CConstruction* item)
{
    // An item that is not in this queue is neither deleted nor counted.
    if (!m_productionQueue.Remove(item))
        return;
    delete item;
    static_cast<CDistributeProduction*>(m_distribution.GetAt(kProductionSlider))->RecountNeed();
}

void CCountry::MoveInProductionQueue(CConstruction* item, int direction)
{
    // Changes the order alone, so no recount follows.
    MoveInQueue(m_productionQueue, m_productionQueue.Find(item), direction);
}

void CCountry::AddToDeploymentQueue(std::unique_ptr<CDeployment> deployment)
{
    // The list holds plain pointers, so ownership passes to the queue here.
    m_deploymentQueue.AddTail(deployment.release());
}
