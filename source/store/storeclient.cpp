/*
 * Wraps the store library's C entry points in calls that return an SStoreAnswer and fill the
 * caller's variables. Each call first checks that the entry points are complete, passes the
 * library zeroed records or pointers, and turns a code other than STORE_NO_ERROR into a failure
 * answer. On success the returned texts are copied before their memory goes back through the
 * library's own free, and list entries are filtered by their flag before they become items.
 */
#include "source/store/storeclient.h"

#include <array>

#include "source/store/productid.h"

namespace
{

// The most entries a list may hold; a larger count is a bad answer.
constexpr int kMaxListedItems = 10000;

// The order is shared with ReadItem, which assigns the answers by the same index. A for-sale
// request sends just the first three, so the fields that it needs must stay in front.
const std::array<const char*, 5> kItemFields = {"name", "desc", "filename", "chksum", "version"};

// Copies a text the library handed back and returns it to the library.
CString TakeText(const SStoreEntryPoints& entries, char* text)
{
    if (text == nullptr)
        return "";
    CString copy(text);
    entries.free(text);
    return copy;
}

// The library's text is taken even when the code's own text is shown instead, because taking it is
// also what frees it.
SStoreAnswer Failure(const SStoreEntryPoints& entries, int code, char* errorText)
{
    CString libraryText = TakeText(entries, errorText);
    return {code, code == STORE_ERR_NET ? libraryText : ShowStoreError(code)};
}

SStoreAnswer Missing()
{
    return {kStoreLibraryMissing, ShowStoreError(kStoreLibraryMissing)};
}

CString EntryText(char* const* entry, int column)
{
    return entry[column] == nullptr ? CString() : CString(entry[column]);
}

CMicroItem ReadItem(char* const* entry, int fieldCount)
{
    CMicroItem item;
    item.id = EntryText(entry, 0);
    item.price = EntryText(entry, 1).ToInt();
    // Must keep the order of kItemFields. With a fieldCount of 3 the loop stops after filename,
    // and chksum and version keep their initial values.
    CString* fields[] = {&item.name, &item.desc, &item.filename, &item.chksum, &item.version};
    for (int field = 0; field < fieldCount; ++field)
        *fields[field] = EntryText(entry, 3 + field);
    return item;
}

bool IsOwnedFlag(const CString& flag)
{
    return flag.GetLength() > 0 && flag.GetAt(0) == '1';
}

void ReadItems(const SVxItemListRecord& record, EStoreList list, int fieldCount, std::vector<CMicroItem>& items)
{
    // The count bounds the pointer arithmetic below, so a null block or a count outside 0 to 10000
    // adds no items.
    if (record.entries == nullptr || record.count < 0 || record.count > kMaxListedItems)
        return;
    for (int index = 0; index < record.count; ++index) {
        // The entries lie end to end in one pointer array. With 5 fields the stride is 8, so entry
        // 2 starts at pointer 16 and its flag is pointer 18.
        char* const* entry = record.entries + static_cast<std::size_t>(index) * (3 + fieldCount);
        if (IsOwnedFlag(EntryText(entry, 2)) == (list == EStoreList::OWNED))
            items.push_back(ReadItem(entry, fieldCount));
    }
}

} // namespace

SStoreAnswer StoreSignIn(const SStoreEntryPoints& entries, const CString& user, const CString& password,
                         CMicroAccount& account)
{
    if (!entries.IsComplete())
        return Missing();
    SVxSignInRecord record{};
    const int code = entries.signIn(&record, user.GetCharPtr(), password.GetCharPtr());
    if (code != STORE_NO_ERROR)
        return Failure(entries, code, record.errorText);
    account.name = TakeText(entries, record.accountName);
    account.ticket = TakeText(entries, record.ticket);
    account.credits = record.credits;
    return {};
}

SStoreAnswer StoreGetAccount(const SStoreEntryPoints& entries, const CString& ticket, CString& name, int& credits)
{
    if (!entries.IsComplete())
        return Missing();
    SVxAccountRecord record{};
    const int code = entries.getAccount(&record, ticket.GetCharPtr());
    if (code != STORE_NO_ERROR)
        return Failure(entries, code, record.errorText);
    name = TakeText(entries, record.accountName);
    credits = record.credits;
    return {};
}

SStoreAnswer StoreGetItems(const SStoreEntryPoints& entries, const CString& ticket, EStoreList list,
                           std::vector<CMicroItem>& items)
{
    items.clear();
    if (!entries.IsComplete())
        return Missing();
    const int fieldCount = list == EStoreList::OWNED ? 5 : 3;
    const char* products[] = {kStoreProductId.GetCharPtr()};
    SVxItemListRecord record{};
    const int code = entries.getItems(&record, ticket.GetCharPtr(), 1, products, fieldCount, kItemFields.data());
    if (code != STORE_NO_ERROR)
        return Failure(entries, code, record.errorText);
    // Must run before the blocks are freed: the items hold copies of the texts, not pointers into
    // the record.
    ReadItems(record, list, fieldCount, items);
    if (record.entries != nullptr)
        entries.free(record.entries);
    if (record.secondBlock != nullptr)
        entries.free(record.secondBlock);
    return {};
}

SStoreAnswer StoreBuy(const SStoreEntryPoints& entries, const CString& ticket, const CMicroItem& item)
{
    if (!entries.IsComplete())
        return Missing();
    char* errorText = nullptr;
    void* unused = nullptr;
    const CString price = CString::FromInt(item.price);
    const int code = entries.buy(ticket.GetCharPtr(), item.id.GetCharPtr(), price.GetCharPtr(), &errorText, &unused);
    if (code != STORE_NO_ERROR)
        return Failure(entries, code, errorText);
    return {};
}
