/*
 * Runs the store window: it loads the client library, builds the window with its three tabs and
 * moves between them as the player signs in, browses and buys. Loading the library clears the tabs
 * and building the window makes them again, so the two run in that order before a tab is used.
 * Sign-in stores the account, whose ticket the later requests carry, and opens the owned items. A
 * failure that says the sign-in is gone leads back to the sign-in tab.
 */
#include "source/store/microtransactioninterface.h"

#include <filesystem>

#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/editbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/gui/radiobuttongroup.h"
#include "source/app/kovdialog.h"
#include "source/app/kovgui.h"
#include "source/app/kovidler.h"
#include "source/frontend/frontendview.h"
#include "source/store/microavailableitemstab.h"
#include "source/store/micropurchaseditemstab.h"
#include "source/store/storeclient.h"

namespace
{

// The path is asked of the window's own type, so it follows the layout file that declares it;
// without a GUI or that type it stays empty.
CString LayoutFileOf(const CKovIdler& idler)
{
    const CKovGui* gui = idler.GetGui();
    const CGuiType* type = gui != nullptr ? gui->FindType("micro_interface") : nullptr;
    return type != nullptr ? type->GetSourceFile() : CString();
}

} // namespace

CMicrotransactionInterface::CMicrotransactionInterface(CKovIdler& idler)
    : CReloadableInterface(LayoutFileOf(idler)), m_idler(idler),
      m_gameFolder(std::filesystem::current_path().c_str()),
      m_tabGlue(this, &CMicrotransactionInterface::OnTabSelected),
      m_signInGlue(this, &CMicrotransactionInterface::SignIn), m_closeGlue(this, &CMicrotransactionInterface::Close)
{
    LoadStoreLibrary();
    Close();
}

CMicrotransactionInterface::~CMicrotransactionInterface()
{
    // Tabs go first: they point at sub-windows of the window released next, and the owned one may
    // still have a download using the library.
    m_tabs.clear();
    ReleaseWindow();
}

bool CMicrotransactionInterface::LoadStoreLibrary()
{
    LoadLibrary();
    BuildWindow();
    if (!m_entries.IsComplete())
        Close();
    // The result tells only whether the window exists; a library lacking entry points can still
    // give true, with the error shown and the window hidden.
    return m_window != nullptr;
}

void CMicrotransactionInterface::LoadLibrary()
{
    // A download holds entry points of the old library, so the tabs that may own one must go
    // before it is replaced. From here until MakeTabs, GetTab has nothing to index.
    m_tabs.clear();
    m_library = std::make_unique<CStoreLibrary>(GetStoreLibraryPath());
    m_entries = m_library->Resolve();
    if (!m_entries.IsComplete())
        ShowLibraryError();
}

void CMicrotransactionInterface::ShowLibraryError()
{
    auto dialog = std::make_unique<CKovDialog>(m_idler, "DefaultInfoDialog");
    dialog->SetTitle(StoreText("MICRO_ERROR_TITLE"));
    dialog->SetDescription(StoreText("MICRO_ERROR_DESC"));
    dialog->Show();
    m_idler.AddUpdateable(std::move(dialog));
}

void CMicrotransactionInterface::ReleaseWindow()
{
    // The group and the glues are detached while the window still stands: its check boxes are the
    // group's members, and SubWindow finds nothing once m_window is null.
    if (m_tabGroup != nullptr) {
        m_tabGroup->RemoveObserver(&m_tabGlue);
        m_tabGroup->Clear();
        m_tabGroup.reset();
    }
    if (m_window == nullptr)
        return;
    UnbindButton(SubWindow("connection_window"), "connect", &m_signInGlue);
    UnbindButton(SubWindow("connection_window"), "cancel", &m_closeGlue);
    UnbindButton(m_window, "close_window", &m_closeGlue);
    m_window->Hide();
    m_window->ReleaseWindow();
    m_window = nullptr;
}

void CMicrotransactionInterface::BuildWindow()
{
    ReleaseWindow();
    CKovGui* gui = m_idler.GetGui();
    m_window = gui != nullptr ? gui->CreateWindow("micro_interface") : nullptr;
    // Made even without a window, since Update and GetTooltip go straight to the current tab.
    MakeTabs();
    if (m_window == nullptr)
        return;
    m_tabGroup = std::make_unique<CRadioButtonGroup>(gui);
    // Indexed by ETab; the sign-in tab has no check box, so its place is null.
    const char* members[] = {nullptr, "myitems", "availableitems"};
    const char* boxes[] = {nullptr, "myitems_tab", "availableitems_tab"};
    for (int tab : {kOwnedTab, kForSaleTab}) {
        m_tabBoxes[static_cast<std::size_t>(tab)] = m_window->GetCheckBox(boxes[tab]);
        if (CCheckBox* box = m_tabBoxes[static_cast<std::size_t>(tab)])
            m_tabGroup->AddMember(box, members[tab]);
    }
    m_tabGroup->AddObserver(&m_tabGlue);
    BindButton(SubWindow("connection_window"), "connect", &m_signInGlue);
    BindButton(SubWindow("connection_window"), "cancel", &m_closeGlue);
    BindButton(m_window, "close_window", &m_closeGlue);
    if (CFixedWindow* connection = SubWindow("connection_window"))
        if (CEditBox* password = connection->GetEditBox("password_box"))
            password->SetMask(CString("*"));
    SelectTab(kSignInTab);
}

void CMicrotransactionInterface::MakeTabs()
{
    m_tabs.clear();
    // Pushed in the order of ETab, whose values index this list.
    m_tabs.push_back(std::make_unique<CMicroItemsTab>(*this, SubWindow("connection_window")));
    m_tabs.push_back(std::make_unique<CMicroPurchasedItemsTab>(*this, SubWindow("myitems_window")));
    m_tabs.push_back(std::make_unique<CMicroAvailableItemsTab>(*this, SubWindow("available_window")));
    m_tabBoxes.assign(3, nullptr);
}

CFixedWindow* CMicrotransactionInterface::SubWindow(const char* name) const
{
    return m_window != nullptr ? dynamic_cast<CFixedWindow*>(m_window->GetWindow(name)) : nullptr;
}

void CMicrotransactionInterface::Open()
{
    // An open store is left as it is, so opening it again does not throw the player back to
    // sign-in.
    if (m_window == nullptr || IsVisible())
        return;
    // Shown before the tab is selected, as SelectTab shows a sub-window only in a visible window.
    m_window->Show();
    SelectTab(kSignInTab);
}

bool CMicrotransactionInterface::IsVisible() const
{
    return m_window != nullptr && m_window->IsVisible();
}

void CMicrotransactionInterface::Close()
{
    if (m_window != nullptr)
        m_window->Hide();
}

void CMicrotransactionInterface::Update()
{
    // Only the current tab is updated, so a download's end is noticed once the owned tab is
    // current again.
    m_tabs[static_cast<std::size_t>(m_currentTab)]->Update();
}

CTextLine CMicrotransactionInterface::GetTooltip(const CGuiObject* widget) const
{
    return m_tabs[static_cast<std::size_t>(m_currentTab)]->GetTooltip(widget);
}

bool CMicrotransactionInterface::OwnsWidget(const CGuiObject* widget) const
{
    return m_window != nullptr && m_window->Owns(widget);
}

void CMicrotransactionInterface::SelectTab(int tab)
{
    if (m_window == nullptr || tab < kSignInTab || tab > kForSaleTab)
        return;
    const bool visible = m_window->IsVisible();
    m_window->HideSubwindows();
    for (int other : {kOwnedTab, kForSaleTab}) {
        CCheckBox* box = m_tabBoxes[static_cast<std::size_t>(other)];
        if (box == nullptr)
            continue;
        // Both boxes are disabled at sign-in, so the player cannot click through to the lists
        // before signing in.
        if (tab == kSignInTab)
            box->Disable();
        else
            box->Enable();
        // Quietly: the radio group's glue would select the tab again.
        if (other == tab && !box->IsChecked())
            box->SetCheckedQuiet();
        else if (other != tab && tab != kSignInTab && box->IsChecked())
            box->SetUncheckedQuiet();
    }
    // Set before the reload, so code run by it sees the new tab as the current one.
    m_currentTab = tab;
    GetTab(tab)->Reload();
    if (CFixedWindow* window = GetTab(tab)->GetWindow(); window != nullptr && visible)
        window->Show();
}

void CMicrotransactionInterface::OnTabSelected()
{
    // Null is ruled out in both tests because a box missing from the layout is null too and would
    // match an empty selection.
    const CCheckBox* selected = m_tabGroup != nullptr ? m_tabGroup->GetSelected() : nullptr;
    if (selected != nullptr && selected == m_tabBoxes[kOwnedTab])
        SelectTab(kOwnedTab);
    else if (selected != nullptr && selected == m_tabBoxes[kForSaleTab])
        SelectTab(kForSaleTab);
}

void CMicrotransactionInterface::SignIn()
{
    CFixedWindow* connection = SubWindow("connection_window");
    CEditBox* user = connection != nullptr ? connection->GetEditBox("username_box") : nullptr;
    CEditBox* password = connection != nullptr ? connection->GetEditBox("password_box") : nullptr;
    if (user == nullptr || password == nullptr)
        return;
    if (user->GetText().IsEmpty()) {
        SetStoreText(connection, "status_label", StoreText("MS_EMPTY_USERNAME"));
        return;
    }
    // Filled apart from m_account, so a failed sign-in leaves the earlier account in place.
    CMicroAccount account;
    const SStoreAnswer answer = StoreSignIn(m_entries, user->GetText(), password->GetText(), account);
    if (answer.code != STORE_NO_ERROR) {
        SetStoreText(connection, "status_label", answer.code == STORE_ERR_NET ? answer.text : "Error:" + answer.text);
        return;
    }
    // Stored before the tab is selected: the owned tab reloads at once, and tabs take their
    // account from here.
    m_account = account;
    ShowAccount(account.name, account.credits);
    SelectTab(kOwnedTab);
}

void CMicrotransactionInterface::RefreshAccount()
{
    CString name;
    int credits = 0;
    const SStoreAnswer answer = StoreGetAccount(m_entries, m_account.ticket, name, credits);
    if (answer.code != STORE_NO_ERROR) {
        ShowFailure(answer.code, answer.text);
        return;
    }
    ShowAccount(name, credits);
}

void CMicrotransactionInterface::ShowAccount(const CString& name, int credits)
{
    SetStoreText(m_window, "logged_label", StoreText("MS_LOGGED_AS") + name);
    SetStoreText(m_window, "coins_label",
                 StoreText("MS_CREDITS") + "\xA7Y" + CString::FromInt(credits) + "\xA7W");
}

void CMicrotransactionInterface::ShowFailure(int code, const CString& text)
{
    SetStoreText(m_window, "status_label", StoreText("ME_ERROR") + text);
    if (code == STORE_ERR_NOT_SIGNED_IN)
        SelectTab(kSignInTab);
}
