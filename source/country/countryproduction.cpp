#include <memory>

#include "source/country/country.h"
#include "source/economy/construction.h"
#include "source/economy/distributeproduction.h"
#include "source/units/deployment.h"

namespace {

constexpr int kProductionSlider = 1;

} // namespace

void CCountry::AddToProductionQueue(CConstruction* item)
{
    m_productionQueue.AddTail(item);
    static_cast<CDistributeProduction*>(m_distribution.GetAt(kProductionSlider))->RecountNeed();
}

void CCountry::RemoveFromProductionQueue(CConstruction* item)
{
    if (!m_productionQueue.Remove(item))
        return;
    delete item;
    static_cast<CDistributeProduction*>(m_distribution.GetAt(kProductionSlider))->RecountNeed();
}

void CCountry::MoveInProductionQueue(CConstruction* item, int direction)
{
    auto* node = m_productionQueue.Find(item);
    if (!node)
        return;
    if (direction < -1)
        m_productionQueue.MoveAfter(node, nullptr);
    else if (direction == -1 && node->prev)
        m_productionQueue.MoveAfter(node, node->prev->prev);
    else if (direction == 1 && node->next)
        m_productionQueue.MoveAfter(node, node->next);
    else if (direction > 1)
        m_productionQueue.MoveAfter(node, m_productionQueue.GetTail());
}

void CCountry::AddToDeploymentQueue(std::unique_ptr<CDeployment> deployment)
{
    m_deploymentQueue.AddTail(deployment.release());
}
