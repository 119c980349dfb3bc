#pragma once

#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/standardlistboxitem.h"
#include "source/common/textline.h"
#include "source/store/microitem.h"

class CMicroPurchasedItemsTab;

// A row of the owned list, of the row type "micro_owned_member". Its state
// is decided when it is built: unusable (no file, or a content version above
// the program's), download (frame 1), or install (frame 2) once the
// downloaded file's MD5 equals the item's chksum.
class COwnedMicroItemMember : public CStandardlistboxItem
{
public:
    COwnedMicroItemMember(CGui* gui, const CMicroItem& item, CMicroPurchasedItemsTab& tab);
    ~COwnedMicroItemMember() override;

    // Hides the label that does not apply.
    void Show() override;
    void SetProgress(float fraction);
    CTextLine GetTooltip(const CGuiObject* widget) const;
    void OnDownload();
    void OnInstall();
    const CMicroItem& GetItem() const { return m_item; }
    bool IsDownloaded() const { return m_downloaded; }

private:
    bool IsUsable() const;
    bool HasDownloadedFile() const;
    void HideWidget(const char* name) const;

    CMicroItem m_item;
    CButtonObserverGlue<COwnedMicroItemMember> m_downloadGlue;
    CButtonObserverGlue<COwnedMicroItemMember> m_installGlue;
    CMicroPurchasedItemsTab& m_tab;
    bool m_downloaded = false;
};

// Unpacks the row's downloaded pack below the game folder and tells the
// outcome in the store's status.
void InstallDownloadedItem(COwnedMicroItemMember& row, CMicroPurchasedItemsTab& tab);
