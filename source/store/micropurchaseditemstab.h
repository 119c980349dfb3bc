#pragma once

#include "source/store/microitemstab.h"
#include "source/store/storedownload.h"

class CGuiListbox;

// The owned-items tab: one row per owned item in "owned_items_list", each
// downloading its pack or installing the downloaded one. At most one
// download runs; it goes on while the tab is not on screen.
class CMicroPurchasedItemsTab : public CMicroItemsTab
{
public:
    using CMicroItemsTab::CMicroItemsTab;

    void Reload() override;
    void Update() override;
    CTextLine GetTooltip(const CGuiObject* widget) const override;
    void StartDownload(const CMicroItem& item);
    bool IsDownloading() const { return m_download.IsRunning(); }

private:
    CGuiListbox* GetList() const;
    void SetProgress(const CString& id, float fraction) const;

    CStoreDownload m_download;
};
