#include "source/views/singleunitpanel.h"

#include "morvanelib/gui/fixedwindow.h"
#include "source/units/unit.h"
#include "source/views/unitview.h"

CSingleUnitPanel::CSingleUnitPanel(TUnitPanelOwner& owner) : m_owner(&owner) {}

CSingleUnitPanel::~CSingleUnitPanel() = default;

void CSingleUnitPanel::SetUnit(CUnit* unit)
{
    if (unit == nullptr)
        Close();
    m_unit = unit;
}

void CSingleUnitPanel::Refresh()
{
    m_box.reset();
    if (m_unit != nullptr)
        m_box = std::make_unique<CUnitView>(*m_unit, *m_owner, true);
}

void CSingleUnitPanel::Update()
{
    if (m_box)
        m_box->Refresh();
    const bool rebuild = m_rebuildRequested;
    m_rebuildRequested = false;
    if (rebuild)
        Refresh();
}

void CSingleUnitPanel::Close()
{
    m_box.reset();
    m_unit = nullptr;
}

bool CSingleUnitPanel::IsVisible() const
{
    return m_box != nullptr && m_box->GetWindow() != nullptr && m_box->GetWindow()->IsVisible();
}

std::optional<CTextLine> CSingleUnitPanel::GetTooltip(const CGuiObject& widget) const
{
    if (!IsVisible() || !m_box->IsPointInside(&widget))
        return std::nullopt;
    return m_box->GetTooltip(&widget);
}
