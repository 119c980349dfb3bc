// The in-game idler's unit boxes and single-unit panel.
#include "source/app/ingameidler.h"

#include "source/views/singleunitpanel.h"
#include "source/views/unitpanelowner.h"
#include "source/views/unitpanels.h"

namespace
{

// The idler as the unit panels see it.
class CIdlerUnitPanelOwner : public TUnitPanelOwner
{
public:
    // The idler makes this object for itself and keeps it in m_unitPanelOwner, so the plain
    // pointer back to the idler owns nothing.
    explicit CIdlerUnitPanelOwner(CInGameIdler& idler) : m_idler(&idler) {}

    CKovGui* GetViewGui() const override { return m_idler->GetViewGui(); }
    void PostViewCommand(CCommand* command) override { m_idler->PostViewCommand(command); }
    int GetSelectionCount() const override { return m_idler->GetSelectionCount(); }
    std::vector<CSelectable*> GetSelectedObjects() const override { return m_idler->GetSelection().GetObjects(); }
    void QueueDeselect(CSelectable* object) override { m_idler->QueueDeselect(object); }
    // GetPlayerCountry returns the address of a tag the game state hands out by reference, so the
    // result is not null and needs no check.
    const CCountryTag& GetPlayerTag() const override { return *m_idler->GetPlayerCountry(); }
    TInGameViewOwner* GetInGameViewOwner() const override { return m_idler; }
    void SelectObject(CSelectable* object) override { m_idler->AddToSelection(object); }
    void CentreOnProvince(CProvince* province) override { m_idler->CenterOnProvince(province); }
    void ShowUnitObjectives(const CUnit* unit) override { m_idler->ShowUnitArrows(unit); }
    CKovIdler* GetDialogOwner() const override { return m_idler; }
    // Goes from the panels through the idler back to the panels; while the idler has none, the
    // request is dropped.
    void OpenReorgPanel() override
    {
        if (CUnitPanels* panels = m_idler->GetUnitPanels())
            panels->OpenReorgPanel();
    }
    void RequestPanelRebuild() override
    {
        if (CUnitPanels* panels = m_idler->GetUnitPanels())
            panels->GetSingleUnitPanel().RequestRebuild();
    }
    // A battle window counts as open while the idler has a combat view at all; whether it is
    // visible is not asked.
    bool IsBattleWindowOpen() const override { return m_idler->GetCombatView() != nullptr; }

private:
    CInGameIdler* m_idler;
};

} // namespace

void CInGameIdler::CreateUnitPanels(CKovGui&)
{
    // The owner has to exist first, because the panels are built on a reference to it.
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
    // Without panels the answer is the same empty optional that stands for no tooltip.
    return m_unitPanels ? m_unitPanels->GetTooltip(widget) : std::nullopt;
}

CUnit* CInGameIdler::FindUnitOfWidget(const CGuiObject* widget) const
{
    // Both checks come before the call because the widget is passed on by reference.
    return m_unitPanels && widget != nullptr ? m_unitPanels->FindUnitOfWidget(*widget) : nullptr;
}
