/*
 * Checks the client calls that reach the store service through a shared library: loading it,
 * signing in, listing items, buying and asking for the account. Each call takes the resolved entry
 * points, and those after the sign-in also take the ticket it put into the account. An answer
 * holds a code and, where the library gives one, a text. The entry points lead into the loaded
 * library, so m_library has to live as long as m_entries is used.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/store/storeclient.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/store/storeserviceprocess.h"

namespace
{

// The field after the price is the state flag: 1 makes "map" owned even when the account's owned
// list is empty, while 0 and an empty flag leave "uni" and "snd" for sale until bought.
const std::string kItems = "item\tmap\t100\t1\tMaps\tNew maps\tmap.zip\t1.0\n"
                           "item\tuni\t200\t0\tUniforms\tNew uniforms\tuni.zip\t1.01\n"
                           "item\tsnd\t400\t\tSounds\tNew sounds\tsnd.zip\t1.1\n";

// The price is the one the buyer believes in; the service compares it with its own.
CMicroItem Priced(const char* id, int price)
{
    CMicroItem item;
    item.id = id;
    item.price = price;
    return item;
}

class StoreClientTest : public testing::Test
{
protected:
    void StartService(const std::string& catalogue, const std::vector<std::string>& options = {})
    {
        WriteStoreFolder(m_folder / "", catalogue);
        m_service = std::make_unique<CStoreServiceProcess>(m_folder / "", options);
        ASSERT_TRUE(m_service->IsListening());
        m_library = std::make_unique<CStoreLibrary>(GetStoreLibraryPath());
        m_entries = m_library->Resolve();
        ASSERT_TRUE(m_entries.IsComplete());
    }
    SStoreAnswer SignIn(const CString& password = "secret")
    {
        return StoreSignIn(m_entries, "ann", password, m_account);
    }

    CTempDirectory m_folder;
    std::unique_ptr<CStoreServiceProcess> m_service;
    std::unique_ptr<CStoreLibrary> m_library;
    SStoreEntryPoints m_entries;
    CMicroAccount m_account;
};

} // namespace

TEST(StoreLibraryTest, OnlyAnAbsolutePathToACompleteLibraryResolvesAllEntryPoints)
{
    EXPECT_FALSE(CStoreLibrary("/nonexistent/libvxcoins.so").IsLoaded());
    // A bare name is refused, as the system's loader would look for it along its search path.
    EXPECT_FALSE(CStoreLibrary("libvxcoins.so").IsLoaded());
    const CStoreLibrary withoutFree(MORVANE_VXCOINS_WITHOUT_FREE);
    ASSERT_TRUE(withoutFree.IsLoaded());
    // The library loads and has some of its functions, so being loaded is not enough: IsComplete
    // has to be asked too.
    EXPECT_TRUE(withoutFree.Resolve().signIn != nullptr);
    EXPECT_FALSE(withoutFree.Resolve().IsComplete());
    CMicroAccount account;
    // With an incomplete set the call returns this code of the client's own and does not reach the
    // service.
    EXPECT_EQ(StoreSignIn(withoutFree.Resolve(), "ann", "secret", account).code, kStoreLibraryMissing);
    EXPECT_TRUE(CStoreLibrary(MORVANE_VXCOINS).Resolve().IsComplete());
}

TEST(StoreLibraryTest, ACodeReadsAsItsNameOrItsNumber)
{
    EXPECT_EQ(ShowStoreError(6), "VXCOINS_ERR_NOT_FOUND");
    EXPECT_EQ(ShowStoreError(8), "VXCOINS_ERR_OUT_OF_CREDITS");
    // A code without a name, negative ones included, reads as its digits.
    EXPECT_EQ(ShowStoreError(12), "12");
    EXPECT_EQ(ShowStoreError(-3), "-3");
}

TEST_F(StoreClientTest, SignInKeepsTheAccountAndAWrongPasswordIsCodeFour)
{
    StartService(StoreCatalogue(250, "", kItems));
    EXPECT_EQ(SignIn("wrong").code, STORE_ERR_INVALID_RESPONSE);
    // The failed attempt leaves no ticket behind, so an empty ticket means not signed in.
    EXPECT_TRUE(m_account.ticket.IsEmpty());
    ASSERT_EQ(SignIn().code, STORE_NO_ERROR);
    EXPECT_EQ(m_account.name, "ann");
    EXPECT_EQ(m_account.credits, 250);
    EXPECT_EQ(m_account.ticket.GetLength(), 32);
}

TEST_F(StoreClientTest, CodeTwoShowsTheLibrarysOwnText)
{
    StartService(StoreCatalogue(250, "", kItems),
                 {"--code", "signin=2:Service closed for the night", "--code", "buy=2:Basket jammed"});
    const SStoreAnswer answer = SignIn();
    EXPECT_EQ(answer.code, STORE_ERR_NET);
    EXPECT_EQ(answer.text, "Service closed for the night");
    // The sign-in failed, so there is no real ticket; the forced answer comes before the service
    // looks at it.
    EXPECT_EQ(StoreBuy(m_entries, "ticket", Priced("uni", 200)).text, "Basket jammed");
}

TEST_F(StoreClientTest, TheListsSplitByTheStateFlag)
{
    // Puts the file in place, which the catalogue written next does not remove. The row states no
    // chksum, so the one checked below has to be made from the file's content.
    WriteStoreFolder(m_folder / "", StoreCatalogue(250, "map", kItems), {{"map.zip", "abc"}});
    StartService(StoreCatalogue(250, "map", kItems));
    ASSERT_EQ(SignIn().code, STORE_NO_ERROR);
    std::vector<CMicroItem> items;
    ASSERT_EQ(StoreGetItems(m_entries, m_account.ticket, EStoreList::FOR_SALE, items).code, STORE_NO_ERROR);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].id, "uni");
    EXPECT_EQ(items[0].price, 200);
    EXPECT_EQ(items[1].name, "Sounds");
    EXPECT_EQ(items[1].filename, "snd.zip");
    // The catalogue gives this item the version 1.1, but the list of items for sale does not carry
    // it.
    EXPECT_TRUE(items[1].version.IsEmpty());
    // The same vector is used again: one item afterwards, not three, shows that the call replaces
    // the content.
    ASSERT_EQ(StoreGetItems(m_entries, m_account.ticket, EStoreList::OWNED, items).code, STORE_NO_ERROR);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].desc, "New maps");
    EXPECT_EQ(items[0].version, "1.0");
    EXPECT_EQ(items[0].chksum, "900150983cd24fb0d6963f7d28e17f72");
}

TEST_F(StoreClientTest, AnEmptyCatalogueListsNothing)
{
    StartService(StoreCatalogue(250, "", ""));
    ASSERT_EQ(SignIn().code, STORE_NO_ERROR);
    // Starts with three items to show that an empty answer clears the list.
    std::vector<CMicroItem> items(3);
    EXPECT_EQ(StoreGetItems(m_entries, m_account.ticket, EStoreList::FOR_SALE, items).code, STORE_NO_ERROR);
    EXPECT_TRUE(items.empty());
}

TEST_F(StoreClientTest, APurchaseSpendsCreditsOnceAndNeedsASignIn)
{
    StartService(StoreCatalogue(250, "", kItems));
    ASSERT_EQ(SignIn().code, STORE_NO_ERROR);
    const CMicroItem uniforms = Priced("uni", 200);
    EXPECT_EQ(StoreBuy(m_entries, "not a ticket", uniforms).code, STORE_ERR_NOT_SIGNED_IN);
    // An offer of 150 for an item that costs 200 is refused, not filled at the higher price.
    EXPECT_EQ(StoreBuy(m_entries, m_account.ticket, Priced("uni", 150)).code, STORE_ERR_PRICE_INCREASED);
    EXPECT_EQ(StoreBuy(m_entries, m_account.ticket, Priced("snd", 400)).code, STORE_ERR_OUT_OF_CREDITS);
    EXPECT_EQ(StoreBuy(m_entries, m_account.ticket, Priced("tank", 1)).code, STORE_ERR_NOT_FOUND);
    ASSERT_EQ(StoreBuy(m_entries, m_account.ticket, uniforms).code, STORE_NO_ERROR);
    // Only 50 credits are left and the price is 200, yet the answer is the duplicate: ownership is
    // checked before credits.
    EXPECT_EQ(StoreBuy(m_entries, m_account.ticket, uniforms).code, STORE_ERR_DUPLICATE);
    CString name;
    int credits = 0;
    // StoreBuy does not get the account, so m_account still says 250 and the balance has to be
    // asked for. The refused purchases cost nothing: 250 - 200 = 50.
    ASSERT_EQ(StoreGetAccount(m_entries, m_account.ticket, name, credits).code, STORE_NO_ERROR);
    EXPECT_EQ(credits, 50);
    // "map" reads as owned by its flag alone.
    std::vector<CMicroItem> owned;
    StoreGetItems(m_entries, m_account.ticket, EStoreList::OWNED, owned);
    ASSERT_EQ(owned.size(), 2u);
    EXPECT_EQ(owned[1].id, "uni");
}
