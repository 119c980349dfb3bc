#pragma once

#include <memory>
#include <vector>

#include "morvanelib/gui/observerglue.h"
#include "morvanelib/lua/reloadableinterface.h"
#include "source/common/textline.h"
#include "source/store/microitem.h"
#include "source/store/storelibrary.h"

class CCheckBox;
class CFixedWindow;
class CGuiObject;
class CKovIdler;
class CMicroItemsTab;
class CRadioButtonGroup;

// The in-game store window "micro_interface" of the front end: sign-in, the
// owned items and the items for sale, through the store client library.
// Built with the front end's screens and again whenever its layout file is
// read again; hidden until opened.
class CMicrotransactionInterface : public CReloadableInterface
{
public:
    enum ETab
    {
        kSignInTab = 0,
        kOwnedTab = 1,
        kForSaleTab = 2
    };

    // The game folder, where packs are downloaded and installed, is the
    // working folder of this moment.
    explicit CMicrotransactionInterface(CKovIdler& idler);
    ~CMicrotransactionInterface() override;

    bool Reload() override { return LoadStoreLibrary(); }
    // Loads the library, reports what it lacks, builds the window.
    bool LoadStoreLibrary();
    void Open();
    bool IsVisible() const;
    void Close();
    void Update();
    CTextLine GetTooltip(const CGuiObject* widget) const;
    // Whether the widget is the store window's.
    bool OwnsWidget(const CGuiObject* widget) const;
    void SelectTab(int tab);
    void SignIn();
    void RefreshAccount();

    CFixedWindow* GetWindow() const { return m_window; }
    const CMicroAccount& GetAccount() const { return m_account; }
    const CStoreLibrary* GetLibrary() const { return m_library.get(); }
    const SStoreEntryPoints& GetEntries() const { return m_entries; }
    CKovIdler& GetIdler() const { return m_idler; }
    const CString& GetGameFolder() const { return m_gameFolder; }
    int GetCurrentTab() const { return m_currentTab; }
    CMicroItemsTab* GetTab(int tab) const { return m_tabs[static_cast<std::size_t>(tab)].get(); }
    // "ME_ERROR" and the text in "status_label"; code 5 goes back to the
    // sign-in tab.
    void ShowFailure(int code, const CString& text);

private:
    void LoadLibrary();
    void ShowLibraryError();
    void ReleaseWindow();
    void BuildWindow();
    void MakeTabs();
    void OnTabSelected();
    void ShowAccount(const CString& name, int credits);
    CFixedWindow* SubWindow(const char* name) const;

    CKovIdler& m_idler;
    CString m_gameFolder;
    CFixedWindow* m_window = nullptr;
    CMicroAccount m_account;
    CRadioButtonGroupObserverGlue<CMicrotransactionInterface> m_tabGlue;
    std::unique_ptr<CStoreLibrary> m_library;
    std::vector<std::unique_ptr<CMicroItemsTab>> m_tabs;
    std::vector<CCheckBox*> m_tabBoxes;
    std::unique_ptr<CRadioButtonGroup> m_tabGroup;
    int m_currentTab = kSignInTab;
    CButtonObserverGlue<CMicrotransactionInterface> m_signInGlue;
    CButtonObserverGlue<CMicrotransactionInterface> m_closeGlue;
    SStoreEntryPoints m_entries;
};
