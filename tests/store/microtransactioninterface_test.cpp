/*
 * Drives the store's screens without a display: the application runs on a null platform, and the
 * tests click by notifying a button's observers, then read labels, tabs and rows back. StartStore
 * writes the catalogue, starts the service, brings up the front end and opens the store; TearDown
 * takes these down in the opposite order. A sign-in leads to the owned tab, while a failed
 * purchase or a reopened store leads back to the sign-in tab. There is no frame loop, so a
 * download moves on when the test calls the store's Update.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/editbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/instanttextbox.h"
#include "source/app/kovapplication.h"
#include "source/app/kovplatform.h"
#include "source/common/localisedtext.h"
#include "source/config/settings.h"
#include "source/frontend/frontend.h"
#include "source/store/microitemmember.h"
#include "source/store/micropurchaseditemstab.h"
#include "source/store/microtransactioninterface.h"
#include "source/store/ownedmicroitemmember.h"
#include "tests/source/app/samplestartup.h"
#include "tests/source/game/gamefolder.h"
#include "tests/store/storeserviceprocess.h"
#include "tests/store/ziparchive.h"

namespace
{

// Looks the expected text up by its key, so the tests hold for whatever wording the text files
// give.
CString Text(const char* key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
}

// The sample application on the null platform with its front end, and the
// store service over a catalogue of the test.
class StoreScreenTest : public CGameFolderTest
{
protected:
    void SetUp() override
    {
        CGameFolderTest::SetUp();
        m_startUp = std::make_unique<CSampleStartUp>();
    }
    void TearDown() override
    {
        // The front end and the application go first, while the service, the settings and the
        // start-up they were built on still stand.
        StopFrontEnd();
        m_service.reset();
        DestroySettings();
        m_startUp.reset();
        CGameFolderTest::TearDown();
    }

    void StartFrontEnd()
    {
        // The application keeps working with m_settings and the front end with *m_application, so
        // StopFrontEnd has to destroy the front end before the application.
        m_application =
            std::make_unique<CKovApplication>(GetSystemInterface(), &m_settings, std::make_unique<CNullPlatform>());
        m_application->Init();
        m_frontEnd = std::make_unique<CFrontEnd>(*m_application);
        m_frontEnd->Enter();
    }
    void StopFrontEnd()
    {
        // There is no front end when StartStore gives up before making one, and TearDown still
        // comes through here.
        if (m_frontEnd)
            m_frontEnd->Leave();
        m_frontEnd.reset();
        m_application.reset();
    }
    void StartStore(const std::string& catalogue, const std::vector<std::string>& options = {},
                    const std::vector<std::pair<std::string, std::string>>& files = {})
    {
        WriteStoreFolder(m_catalogue / "", catalogue, files);
        m_service = std::make_unique<CStoreServiceProcess>(m_catalogue / "", options);
        ASSERT_TRUE(m_service->IsListening());
        StartFrontEnd();
        ASSERT_NE(Store().GetWindow(), nullptr);
        Store().Open();
    }
    // Valid between StartFrontEnd and StopFrontEnd, since it goes through m_frontEnd without a
    // check.
    CMicrotransactionInterface& Store() const { return *m_frontEnd->GetStore(); }
    CFixedWindow* Sub(const char* name) const
    {
        return dynamic_cast<CFixedWindow*>(Store().GetWindow()->GetWindow(name));
    }
    // The sign-in is done within the click, so a test can read the label or the tab right after
    // this call without an Update.
    void SignIn(const char* user, const char* password) const
    {
        Sub("connection_window")->GetEditBox("username_box")->SetText(user);
        Sub("connection_window")->GetEditBox("password_box")->SetText(password);
        Sub("connection_window")->GetButton("connect")->NotifyAll(&CButtonObserver::Clicked);
    }
    CString Label(CFixedWindow* window, const char* name) const { return window->GetInstantTextBox(name)->GetText(); }
    // The pointers are the list's own rows, so they have to be fetched again once the list may
    // have been refilled. A row of another type comes back as null.
    template <typename TRow> std::vector<TRow*> Rows(const char* window, const char* list) const
    {
        std::vector<TRow*> rows;
        for (auto* node = Sub(window)->GetListbox(list)->GetRows().GetHead(); node != nullptr; node = node->next)
            rows.push_back(dynamic_cast<TRow*>(node->value));
        return rows;
    }

    CTempDirectory m_catalogue;
    std::unique_ptr<CSampleStartUp> m_startUp;
    CSettings m_settings;
    std::unique_ptr<CStoreServiceProcess> m_service;
    std::unique_ptr<CKovApplication> m_application;
    std::unique_ptr<CFrontEnd> m_frontEnd;
};

// The flag after the price differs in each row: 1 for "map", 0 for "uni" and empty for "snd". The
// first counts as owned, the other two as for sale.
const std::string kForSale = "item\tmap\t100\t1\tMaps\tNew maps\tmap.zip\t1.0\n"
                             "item\tuni\t200\t0\tUniforms\tNew uniforms\tuni.zip\t1.01\n"
                             "item\tsnd\t400\t\tSounds\tNew sounds\tsnd.zip\t1.1\n";

} // namespace

TEST_F(StoreScreenTest, AStoreLibraryThatIsMissingOrIncompleteGivesOneDialog)
{
    SetStoreLibraryPath(MORVANE_VXCOINS);
    StartFrontEnd();
    // The count with a working library is the base line; a dialog that opens raises it by one.
    const int withLibrary = m_frontEnd->GetUpdateableCount();
    // The first path leads to no file. The second library does load but lacks an entry point, and
    // must be reported in the same way.
    for (const char* path : {"/nonexistent/libvxcoins.so", MORVANE_VXCOINS_WITHOUT_FREE}) {
        // The path changes while no front end is up, so the next one starts with the new library.
        StopFrontEnd();
        SetStoreLibraryPath(path);
        StartFrontEnd();
        EXPECT_EQ(m_frontEnd->GetUpdateableCount(), withLibrary + 1) << path;
        EXPECT_FALSE(Store().IsVisible()) << path;
    }
}

TEST_F(StoreScreenTest, SignInShowsTheAccountOrWhyNot)
{
    StartStore(StoreCatalogue(250, "", kForSale));
    SignIn("", "secret");
    EXPECT_EQ(Label(Sub("connection_window"), "status_label"), Text("MS_EMPTY_USERNAME"));
    SignIn("ann", "wrong");
    // A wrong password comes from the client as STORE_ERR_INVALID_RESPONSE; the screen shows the
    // text for a bad login in its place.
    EXPECT_EQ(Label(Sub("connection_window"), "status_label"), "Error:" + Text("VXCOINS_BAD_LOGIN"));
    EXPECT_EQ(Store().GetCurrentTab(), CMicrotransactionInterface::kSignInTab);
    EXPECT_EQ(Store().GetWindow()->GetCheckBox("myitems_tab")->GetState(), CCheckBox::STATE_DISABLED);
    SignIn("ann", "secret");
    // Each hex escape ends at the letter after it because Y and W are not hex digits; a letter
    // from A to F would be taken into the number.
    EXPECT_EQ(Label(Store().GetWindow(), "coins_label"), Text("MS_CREDITS") + "\xA7Y250\xA7W");
    EXPECT_EQ(Store().GetCurrentTab(), CMicrotransactionInterface::kOwnedTab);
    EXPECT_NE(Store().GetWindow()->GetCheckBox("myitems_tab")->GetState(), CCheckBox::STATE_DISABLED);
}

// The main menu's store button opens the store only when it is not on
// screen, and a store opened again starts at the sign-in tab.
TEST_F(StoreScreenTest, TheMainMenuStoreButtonOpensTheStoreAtTheSignInTab)
{
    StartStore(StoreCatalogue(250, "", kForSale));
    // StartStore leaves the store open, so it is closed first to give the button something to do.
    Store().Close();
    auto* menu = dynamic_cast<CFixedWindow*>(m_frontEnd->GetRootWindow()->GetWindow("mainmenu_panel"));
    ASSERT_NE(menu, nullptr);
    TButton* button = menu->GetButton("vx_micro_button");
    ASSERT_NE(button, nullptr);
    button->NotifyAll(&CButtonObserver::Clicked);
    ASSERT_TRUE(Store().IsVisible());
    SignIn("ann", "secret");
    // With the store on screen the click changes nothing: the owned tab stays, where a real
    // opening would go to the sign-in tab.
    button->NotifyAll(&CButtonObserver::Clicked);
    EXPECT_EQ(Store().GetCurrentTab(), CMicrotransactionInterface::kOwnedTab);
    Store().Close();
    button->NotifyAll(&CButtonObserver::Clicked);
    EXPECT_EQ(Store().GetCurrentTab(), CMicrotransactionInterface::kSignInTab);
    EXPECT_EQ(Store().GetWindow()->GetCheckBox("myitems_tab")->GetState(), CCheckBox::STATE_DISABLED);
    // The account is kept over closing and opening, although the tabs ask for a new sign-in.
    EXPECT_EQ(Store().GetAccount().name, "ann");
}

TEST_F(StoreScreenTest, TheForSaleTabListsWhatIsNotOwnedAndAFailedPurchaseSignsOut)
{
    // The service answers every purchase with code 5, so the refusal comes although the ticket is
    // good and 250 credits cover the price of 200.
    StartStore(StoreCatalogue(250, "", kForSale), {"--code", "buy=5"});
    SignIn("ann", "secret");
    Store().SelectTab(CMicrotransactionInterface::kForSaleTab);
    const std::vector<CMicroItemMember*> rows = Rows<CMicroItemMember>("available_window", "items_list");
    ASSERT_EQ(rows.size(), 2u);
    // The rows are "uni" at 200 and "snd" at 400, against 250 credits. In the second row the
    // member button is off while its "buy" button is not.
    EXPECT_FALSE(rows[0]->GetWindow()->GetButton("member_button")->IsDisabled());
    EXPECT_TRUE(rows[1]->GetWindow()->GetButton("member_button")->IsDisabled());
    EXPECT_FALSE(rows[1]->GetWindow()->GetButton("buy")->IsDisabled());
    // OnBuy asks first: it adds a dialog, and the purchase waits for the player's consent.
    const int dialogs = m_frontEnd->GetUpdateableCount();
    rows[0]->OnBuy();
    ASSERT_EQ(m_frontEnd->GetUpdateableCount(), dialogs + 1);
    // The test agrees through a confirmation of its own rather than the open dialog; the id and
    // the price are all it fills in.
    CMicroItem uniforms;
    uniforms.id = "uni";
    uniforms.price = 200;
    CBuyConfirm(*m_frontEnd, Store(), uniforms).OnAgree();
    EXPECT_EQ(Label(Store().GetWindow(), "status_label"), Text("ME_ERROR") + "VXCOINS_ERR_NOT_SIGNED_IN");
    EXPECT_EQ(Store().GetCurrentTab(), CMicrotransactionInterface::kSignInTab);
}

TEST_F(StoreScreenTest, AnOwnedPackDownloadsThenInstalls)
{
    // This first call makes the folder that the zip is put into. StartStore then writes the real
    // catalogue over the empty one and leaves the zip where it is.
    WriteStoreFolder(m_catalogue / "", "");
    ASSERT_TRUE(WriteZip(m_catalogue / "files/extras.zip", {{"mod/extras/events/extras.txt", "event = { }\n"}}));
    // One row for each case: a pack that fits, a version of 1011 where 1010 is still accepted, an
    // item without a file, and one that shares the first pack's file but states its own chksum in
    // a ninth field.
    StartStore(StoreCatalogue(0, "extras,new,empty,caps",
                              "item\textras\t10\t0\tExtras\tMore\textras.zip\t1.01\n"
                              "item\tnew\t10\t0\tNew\tLater\tnew.zip\t1.011\n"
                              "item\tempty\t10\t0\tEmpty\tNone\t\t1.0\n"
                              "item\tcaps\t10\t0\tCaps\tUpper\textras.zip\t1.0\tD41D8CD98F00B204E9800998ECF8427E\n"));
    SignIn("ann", "secret");
    std::vector<COwnedMicroItemMember*> rows = Rows<COwnedMicroItemMember>("myitems_window", "owned_items_list");
    ASSERT_EQ(rows.size(), 4u);
    const TButton* newer = rows[1]->GetWindow()->GetButton("download");
    EXPECT_TRUE(newer->IsDisabled());
    EXPECT_EQ(rows[1]->GetTooltip(newer).text,
              GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "ME_BAD_VERSION", "NUMBER", "1.011"));
    EXPECT_EQ(rows[2]->GetTooltip(rows[2]->GetWindow()->GetButton("download")).text, Text("ME_NO_FILE"));
    rows[0]->OnDownload();
    auto* tab = dynamic_cast<CMicroPurchasedItemsTab*>(Store().GetTab(CMicrotransactionInterface::kOwnedTab));
    for (int frame = 0; frame < 10000 && tab->IsDownloading(); ++frame) {
        // Polls the download from this thread; without it the tab would go on saying that it is
        // downloading.
        Store().Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Fetched anew, because the list may have been refilled when the download ended and the old
    // row pointers may be gone.
    rows = Rows<COwnedMicroItemMember>("myitems_window", "owned_items_list");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_TRUE(rows[0]->IsDownloaded());
    // The same file, but a chksum in capitals never matches.
    EXPECT_FALSE(rows[3]->IsDownloaded());
    InstallDownloadedItem(*rows[0], *tab);
    EXPECT_EQ(Label(Store().GetWindow(), "status_label"), Text("ME_INSTALL_SUCCESS"));
    // A relative path, so the pack has been unpacked into the working directory.
    EXPECT_TRUE(std::filesystem::exists("mod/extras/events/extras.txt"));
}
