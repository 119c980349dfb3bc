#pragma once

#include <vector>

#include "source/store/microitem.h"
#include "source/store/storelibrary.h"

// The store's calls into its client library. Each copies what it needs from
// the library's records and hands every text and block back to it. The
// answer's text is what the player sees on failure: the library's own text
// with code 2, else the code's text.
struct SStoreAnswer
{
    int code = STORE_NO_ERROR;
    CString text;
};

// The library is missing one of its entry points.
constexpr int kStoreLibraryMissing = -1;

SStoreAnswer StoreSignIn(const SStoreEntryPoints& entries, const CString& user, const CString& password,
                         CMicroAccount& account);
SStoreAnswer StoreGetAccount(const SStoreEntryPoints& entries, const CString& ticket, CString& name, int& credits);

enum class EStoreList
{
    FOR_SALE,
    OWNED
};
// For sale: entries whose flag does not begin with "1", with name, desc and
// filename. Owned: those whose flag does, with chksum and version too.
SStoreAnswer StoreGetItems(const SStoreEntryPoints& entries, const CString& ticket, EStoreList list,
                           std::vector<CMicroItem>& items);
SStoreAnswer StoreBuy(const SStoreEntryPoints& entries, const CString& ticket, const CMicroItem& item);
