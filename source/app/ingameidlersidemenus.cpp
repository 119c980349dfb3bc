// The in-game idler's side menus, the deployment map mode and the views it
// updates once a frame.
#include "source/app/ingameidler.h"

#include "source/app/updateable.h"
#include "source/views/sidemenus.h"

void CInGameIdler::ToggleSideMenu(int index)
{
    if (m_sideMenus)
        m_sideMenus->Toggle(index);
}

void CInGameIdler::CloseSideMenus()
{
    if (m_sideMenus)
        m_sideMenus->CloseAll();
}

void CInGameIdler::SetDeploymentMode(CReferenceObject* deployment)
{
    if (deployment != nullptr || m_mapModeObject != CID())
        ShowObjectMapMode(deployment);
}

void CInGameIdler::AddViewUpdateable(std::unique_ptr<CUpdateable> object)
{
    AddUpdateable(std::move(object));
}
