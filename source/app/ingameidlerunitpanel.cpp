// The in-game idler's unit boxes and single-unit panel.
#include "source/app/ingameidler.h"

#include "source/views/unitpanelowner.h"
#include "source/views/unitpanels.h"

namespace
{

// The idler as the unit panels see it.
class CIdlerUnitPanelOwner : public TUnitPanelOwner
{
public:
    explicit CIdlerUnitPanelOwner(CInGameIdler& idler) : m_idler(&idler) {}

    CKovGui* GetViewGui() const override { return m_idler->GetViewGui(); }
    void PostViewCommand(CCommand* command) override { m_idler->PostViewCommand(command); }
    int GetSelectionCount() const override { return m_idler->GetSelectionCount(); }
    std::vector<CSelectable*> GetSelectedObjects() const override { return m_idler->GetSelection().GetObjects(); }
    void QueueDeselect(CSelectable* object) override { m_idler->QueueDeselect(object); }
    const CCountryTag& GetPlayerTag() const override { return *m_idler->GetPlayerCountry(); }

private:
    CInGameIdler* m_idler;
};

} // namespace

void CInGameIdler::CreateUnitPanels(CKovGui&)
{
    m_unitPanelOwner = std::make_unique<CIdlerUnitPanelOwner>(*this);
    m_unitPanels = std::make_unique<CUnitPanels>(*m_unitPanelOwner);
}

void CInGameIdler::UpdateUnitPanels()
{
    if (m_unitPanels)
        m_unitPanels->Update();
}

std::optional<CTextLine> CInGameIdler::FindUnitPanelTooltip(const CGuiObject& widget) const
{
    return m_unitPanels ? m_unitPanels->GetTooltip(widget) : std::nullopt;
}
