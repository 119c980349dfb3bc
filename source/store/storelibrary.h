#pragma once

#include "morvanelib/core/string.h"
#include "source/store/storeabi.h"

// The eight entry points of the store client library; any may be null.
struct SStoreEntryPoints
{
    VxSignInFunction signIn = nullptr;
    VxGetAccountFunction getAccount = nullptr;
    VxGetItemsFunction getItems = nullptr;
    VxBuyFunction buy = nullptr;
    VxFileOpenFunction fileOpen = nullptr;
    VxFileReadFunction fileRead = nullptr;
    VxFileCloseFunction fileClose = nullptr;
    VxFreeFunction free = nullptr;

    bool IsComplete() const;
};

// A loaded store client library. The path must be absolute, so that no
// library of the search path or the working folder stands in for it.
class CStoreLibrary
{
public:
    explicit CStoreLibrary(const CString& path);
    ~CStoreLibrary();
    CStoreLibrary(const CStoreLibrary&) = delete;
    CStoreLibrary& operator=(const CStoreLibrary&) = delete;

    bool IsLoaded() const { return m_module != nullptr; }
    // Resolved by name each time; all null when the library is not loaded.
    SStoreEntryPoints Resolve() const;

private:
    void* m_module = nullptr;
};

// The library the store loads: "libvxcoins.so" beside the program unless a
// path was set.
CString GetStoreLibraryPath();
// The path the player set, kept in the settings; empty for the default.
const CString& GetStoreLibrarySetting();
// An absolute path to a file with no "." or ".." part, so that neither the
// search path nor the working folder chooses the code that is run; empty
// goes back to the default. False, and the path kept, for any other.
bool SetStoreLibraryPath(const CString& path);

// The text of a store result code: the localised text of its key, else its
// name; a code outside the table reads as its number.
CString ShowStoreError(int code);
