/*
 * Runs the store window against a separate service process and compares its two tabs with stored
 * pictures and text dumps. SetUp loads the texts and the GUI, fills a game folder and a catalogue
 * folder, starts the service and then signs in through the window's own controls. Each test thus
 * begins on the owned tab with the account loaded. The service stalls part way through a file,
 * which holds a running download at a known point long enough to be drawn.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/editbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/text/textdatabase.h"
#include "morvanelib/text/texttable.h"
#include "source/app/kovidler.h"
#include "source/store/micropurchaseditemstab.h"
#include "source/store/microtransactioninterface.h"
#include "source/store/ownedmicroitemmember.h"
#include "tests/display/guidisplay.h"
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/store/storeserviceprocess.h"
#include "tests/store/ziparchive.h"

namespace
{

// The front end as far as the store needs it: the screen's GUI.
class CStoreIdler : public CKovIdler
{
public:
    CKovGui* GetGui() const override { return gui; }

    // Borrowed from the fixture's m_gui, which SetUp assigns before the store is created with this
    // idler.
    CKovGui* gui = nullptr;
};

// "ann" has 250 credits and owns two packs: "maps", whose 2,560 bytes come
// one piece, then nothing, and "extras", already downloaded.
// "uniforms" (200) and "sounds" (400, above her credits) are for sale.
const std::string kCatalogue = StoreCatalogue(250, "maps,extras",
                                              "item\tmaps\t100\t0\tMaps\tNew maps\tmaps.zip\t1.0\n"
                                              "item\textras\t150\t0\tExtras\tA French event\textras.zip\t1.01\n"
                                              "item\tuniforms\t200\t0\tUniforms\tNew uniforms\tuni.zip\t1.0\n"
                                              "item\tsounds\t400\t\tSounds\tNew sounds\tsnd.zip\t1.0\n");

// The sample's store window on a 640 x 480 screen, signed in against the
// stand-in service; the game folder, where packs are downloaded, is a
// temporary one that sees the sample's pictures and layouts.
class StoreDisplayTest : public GuiDisplayTest
{
protected:
    void SetUp() override
    {
        // This path, like the type and layout files below, is relative to the sample folder, so
        // all of them are read before the current directory changes.
        std::ifstream texts("localisation/store.csv", std::ios::binary);
        // The extra parentheses around the first iterator keep this line from being parsed as a
        // function declaration.
        const std::string bytes((std::istreambuf_iterator<char>(texts)), std::istreambuf_iterator<char>());
        auto* database = new CTextDatabase();
        database->Load(CTextTable(CString(bytes.c_str()), 1), 1);
        SetTextDatabase(database);
        Make(640, 480, {"interface/core.gfx", "interface/fonts.gfx", "interface/frontend.gfx", "interface/micro.gfx"});
        CList<CString> layouts;
        layouts.AddTail(CString("interface/micro.gui"));
        m_gui->LoadLayouts(layouts);
        SDL_ShowWindow(m_window);
        m_idler.gui = m_gui.get();

        // Kept as an absolute path, so the links made from it still lead to the sample when seen
        // from the temporary game folder.
        const std::filesystem::path sample = std::filesystem::current_path();
        for (const char* folder : {"gfx", "interface"})
            std::filesystem::create_directory_symlink(sample / folder, m_game / folder);
        std::filesystem::create_directories(m_game / "download");
        // Having this archive in the download folder before the store opens is what makes "extras"
        // count as downloaded; the service offers the same file from its catalogue.
        ASSERT_TRUE(WriteZip(m_game / "download/extras.zip", {{"mod/extras.mod", "name = \"Extras\"\n"}}));
        WriteStoreFolder(m_catalogue / "", kCatalogue, {{"maps.zip", std::string(2560, 'm')}});
        std::filesystem::copy_file(m_game / "download/extras.zip", m_catalogue / "files/extras.zip");
        // The service stops sending after 1,024 bytes. Of the 2,560 bytes of maps.zip that is 1024
        // / 2560 = 40 percent, the state the download test waits for.
        m_service = std::make_unique<CStoreServiceProcess>(m_catalogue / "",
                                                           std::vector<std::string>{"--stall-after", "1024"});
        ASSERT_TRUE(m_service->IsListening());

        // From here on relative paths lead into the temporary game folder, so the store must be
        // created after this line to find its download folder there.
        std::filesystem::current_path(m_game / "");
        m_store = std::make_unique<CMicrotransactionInterface>(m_idler);
        ASSERT_NE(m_store->GetWindow(), nullptr);
        m_store->Open();
        CFixedWindow* connection = Sub("connection_window");
        connection->GetEditBox("username_box")->SetText("ann");
        connection->GetEditBox("password_box")->SetText("secret");
        // Stands in for a mouse click by calling the button's observers directly. The check below
        // relies on the sign-in having finished by the time this returns.
        connection->GetButton("connect")->NotifyAll(&CButtonObserver::Clicked);
        ASSERT_EQ(m_store->GetCurrentTab(), CMicrotransactionInterface::kOwnedTab);
    }
    void TearDown() override
    {
        // The service goes first: its end ends the worker's waiting read.
        m_service.reset();
        m_store.reset();
        SetTextDatabase(nullptr);
    }

    CFixedWindow* Sub(const char* name) const
    {
        return dynamic_cast<CFixedWindow*>(m_store->GetWindow()->GetWindow(name));
    }
    // Walks the list from its head, so index 0 is the first row and index 1 is one step on. Gives
    // null when the list is too short or the row is of another type.
    COwnedMicroItemMember* OwnedRow(int index) const
    {
        auto* node = Sub("myitems_window")->GetListbox("owned_items_list")->GetRows().GetHead();
        for (; node != nullptr && index > 0; --index)
            node = node->next;
        return node != nullptr ? dynamic_cast<COwnedMicroItemMember*>(node->value) : nullptr;
    }
    std::string Dump() const { return m_gui->DumpWindow(*m_store->GetWindow()).GetCharPtr(); }

    CTempDirectory m_game;
    CTempDirectory m_catalogue;
    std::unique_ptr<CStoreServiceProcess> m_service;
    CStoreIdler m_idler;
    // Declared after m_idler, which it was created with, so that the idler outlives it even
    // without the reset in TearDown.
    std::unique_ptr<CMicrotransactionInterface> m_store;
};

} // namespace

TEST_F(StoreDisplayTest, TheForSaleTabShowsTheAccountAndTheItemsNotOwned)
{
    // The sign-in leaves the owned tab showing, so the other one is chosen here; of the four
    // items, only "uniforms" and "sounds" are not owned.
    m_store->SelectTab(CMicrotransactionInterface::kForSaleTab);
    for (int frame = 0; frame < 3; ++frame)
        Frame(0, 0);
    EXPECT_TRUE(MatchesReference(Draw(), kGuiReferences + "store_forsale_640x480.png", {24, 0.01}));
    ExpectDumpMatches(Dump(), "store_forsale_dump.txt");
}

TEST_F(StoreDisplayTest, TheOwnedTabShowsARunningDownloadAndAPackToInstall)
{
    ASSERT_NE(OwnedRow(0), nullptr);
    // The rows follow the catalogue's order, so "maps" is row 0 and "extras" is row 1.
    ASSERT_EQ(OwnedRow(0)->GetItem().id, "maps");
    EXPECT_TRUE(OwnedRow(1)->IsDownloaded());
    OwnedRow(0)->OnDownload();
    const CIcon* progress = OwnedRow(0)->GetWindow()->GetIcon("download_progress");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The download runs on a worker, so the store is updated again and again until its progress
    // shows 40. The limit of five seconds keeps a download that never gets there from hanging the
    // test.
    while (progress->GetState() != 40 && std::chrono::steady_clock::now() < end) {
        m_store->Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The loop also ends on a timeout; this check tells the two apart before anything is drawn.
    ASSERT_EQ(progress->GetState(), 40);
    for (int frame = 0; frame < 3; ++frame)
        Frame(0, 0);
    EXPECT_TRUE(MatchesReference(Draw(), kGuiReferences + "store_owned_640x480.png", {24, 0.01}));
    ExpectDumpMatches(Dump(), "store_owned_dump.txt");
}
