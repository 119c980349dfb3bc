/*
 * Shows one owned item with a single button that either downloads its file or installs it. Which
 * one is settled when the row is made, by looking for the file and comparing its digest with the
 * item's chksum. After a download the tab reloads and makes new rows, and that is how the button
 * changes its role.
 */
#include "source/store/ownedmicroitemmember.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/platform/systeminterface.h"
#include "source/common/localisedtext.h"
#include "source/frontend/frontendview.h"
#include "source/store/filedigest.h"
#include "source/store/micropurchaseditemstab.h"
#include "source/store/microtransactioninterface.h"
#include "source/store/storeinstall.h"

namespace
{

constexpr int kDownloadFrame = 1;
constexpr int kInstallFrame = 2;

} // namespace

COwnedMicroItemMember::COwnedMicroItemMember(CGui* gui, const CMicroItem& item, CMicroPurchasedItemsTab& tab)
    : CStandardlistboxItem(gui, nullptr, "micro_owned_member"), m_item(item),
      m_downloadGlue(this, &COwnedMicroItemMember::OnDownload),
      m_installGlue(this, &COwnedMicroItemMember::OnInstall), m_tab(tab)
{
    SetStoreText(GetWindow(), "name_label", item.name);
    TButton* button = GetWindow() != nullptr ? GetWindow()->GetButton("download") : nullptr;
    if (button == nullptr)
        return;
    // An item without a file, or for a newer program, gets a disabled button and no observer.
    if (!IsUsable()) {
        button->Disable();
        return;
    }
    m_downloaded = HasDownloadedFile();
    button->SetFrameOverride(m_downloaded ? kInstallFrame : kDownloadFrame);
    // Just one of the glues is attached, so a press cannot both download and install.
    button->AddObserver(m_downloaded ? &m_installGlue : &m_downloadGlue);
    if (m_downloaded)
        SetProgress(1.0f);
}

COwnedMicroItemMember::~COwnedMicroItemMember()
{
    UnbindButton(GetWindow(), "download", &m_downloadGlue);
    UnbindButton(GetWindow(), "download", &m_installGlue);
}

bool COwnedMicroItemMember::IsUsable() const
{
    // With the program at 1010, version "1.01" is usable and "1.011", at 1011, is not.
    return !m_item.filename.IsEmpty() && GetContentVersion(m_item.version) <= kProgramContentVersion;
}

// The digest is of lower-case hex digits: a chksum in capitals never matches.
bool COwnedMicroItemMember::HasDownloadedFile() const
{
    const CString path = m_tab.GetStore().GetGameFolder() + "/" + GetDownloadPath(m_item);
    // An old or half-written file fails the comparison and counts as not downloaded. The whole
    // file is read for it each time a usable row is made.
    return GetSystemInterface()->FileExists(path) && CString(ComputeFileDigest(path.GetCharPtr()).c_str()) == m_item.chksum;
}

void COwnedMicroItemMember::HideWidget(const char* name) const
{
    if (CInstantTextBox* box = GetWindow() != nullptr ? GetWindow()->GetInstantTextBox(name) : nullptr)
        box->Hide();
}

void COwnedMicroItemMember::Show()
{
    // The base shows the row first; the hiding comes after it so that it has the last word on the
    // label.
    CStandardlistboxItem::Show();
    HideWidget(m_downloaded ? "download_label" : "install_label");
}

void COwnedMicroItemMember::SetProgress(float fraction)
{
    CIcon* icon = GetWindow() != nullptr ? GetWindow()->GetIcon("download_progress") : nullptr;
    if (icon == nullptr)
        return;
    // The fraction is cut, not rounded: 0.999 gives 99.
    const int percent = static_cast<int>(fraction * 100.0f);
    icon->SetState(percent);
}

CTextLine COwnedMicroItemMember::GetTooltip(const CGuiObject* widget) const
{
    const CString name = widget != nullptr ? widget->GetName() : CString();
    if (name == "name_label" || name == "member_button")
        return GetItemNameTooltip(m_item);
    CTextLine line;
    if (name != "download")
        return line;
    // The tests follow IsUsable, so the tooltip of a disabled button names the reason: no file
    // first, then the version.
    if (m_item.filename.IsEmpty())
        line.text = StoreText("ME_NO_FILE");
    else if (GetContentVersion(m_item.version) > kProgramContentVersion)
        line.text = GetLocalisedText(CSourceLocation("store", __LINE__), "ME_BAD_VERSION", "NUMBER", m_item.version);
    else
        line.text = StoreText(m_downloaded ? "ME_INSTALL" : "ME_DOWNLOAD");
    return line;
}

void COwnedMicroItemMember::OnDownload()
{
    m_tab.StartDownload(m_item);
}

void COwnedMicroItemMember::OnInstall()
{
    InstallDownloadedItem(*this, m_tab);
}

void InstallDownloadedItem(COwnedMicroItemMember& row, CMicroPurchasedItemsTab& tab)
{
    const CString& folder = tab.GetStore().GetGameFolder();
    // The archive is read from under the game folder and installed into that same folder; the row
    // keeps its state either way.
    const bool installed = InstallArchive(folder + "/" + GetDownloadPath(row.GetItem()), folder);
    tab.SetStatus(StoreText(installed ? "ME_INSTALL_SUCCESS" : "ME_INSTALL_FAIL"));
}
