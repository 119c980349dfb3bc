/*
 * Chooses and loads the store client library, finds its entry points by name, and turns result
 * codes into text for the player. The chosen path is one string shared by the whole process; while
 * it is empty, GetStoreLibraryPath builds the default from the program's folder. CStoreLibrary
 * owns the loaded module and closes it when destroyed, so the pointers from Resolve must not be
 * used after that.
 */
#include "source/store/storelibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <climits>

#include "morvanelib/core/sourcelocation.h"
#include "source/common/localisedtext.h"

namespace
{

// Indexed by result code, so the order must follow EStoreCode. ShowStoreError checks its range
// against this table alone, so kStoreCodeKeys must have the same length.
const std::array<const char*, 10> kStoreCodeNames = {
    "NO_ERROR",
    "VXCOINS_ERR_NO_MEM",
    "VXCOINS_ERR_NET",
    "VXCOINS_ERR_HANDSHAKE",
    "VXCOINS_ERR_INVALID_RESPONSE",
    "VXCOINS_ERR_NOT_SIGNED_IN",
    "VXCOINS_ERR_NOT_FOUND",
    "VXCOINS_ERR_PRICE_INCREASED",
    "VXCOINS_ERR_OUT_OF_CREDITS",
    "VXCOINS_ERR_DUPLICATE"};
const std::array<const char*, 10> kStoreCodeKeys = {"", "", "", "", "VXCOINS_BAD_LOGIN", "", "", "", "", ""};

// A static inside the function is built on first use, so it does not depend on the order in which
// source files initialise their globals.
CString& StoreLibraryPath()
{
    static CString path;
    return path;
}

CString ProgramFolder()
{
    char path[PATH_MAX];
    // readlink adds no terminator, so the length it returns is what marks the end of the path.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
        return "";
    CString program(path, static_cast<int>(length));
    int slash = program.GetLength() - 1;
    while (slash > 0 && program.GetAt(slash) != '/')
        --slash;
    // Keeps the slash so that a file name can be appended directly: "/opt/game/kov" has its last
    // slash at 9, which gives the 10 characters "/opt/game/".
    return CString(path, slash + 1);
}

// A library chosen by a relative path or one with "." or ".." parts
// would depend on the folder the program was started from.
bool IsAbsoluteFilePath(const CString& path)
{
    if (path.GetLength() < 2 || path.GetAt(0) != '/' || path.GetAt(path.GetLength() - 1) == '/')
        return false;
    for (const CString& part : path.Split('/'))
        if (part == "." || part == "..")
            return false;
    return true;
}

template <typename TFunction> TFunction Find(void* module, const char* name)
{
    return reinterpret_cast<TFunction>(dlsym(module, name));
}

} // namespace

bool SStoreEntryPoints::IsComplete() const
{
    return signIn && getAccount && getItems && buy && fileOpen && fileRead && fileClose && free;
}

CStoreLibrary::CStoreLibrary(const CString& path)
{
    // dlopen looks up a name without a slash along the library search path, so a path that is not
    // absolute leaves m_module null. RTLD_NOW makes unresolved functions fail the load instead of
    // a later call.
    if (path.GetLength() > 0 && path.GetAt(0) == '/')
        m_module = dlopen(path.GetCharPtr(), RTLD_NOW | RTLD_LOCAL);
}

CStoreLibrary::~CStoreLibrary()
{
    if (m_module != nullptr)
        dlclose(m_module);
}

SStoreEntryPoints CStoreLibrary::Resolve() const
{
    SStoreEntryPoints entries;
    if (m_module == nullptr)
        return entries;
    // dlsym gives null for a name the library lacks; IsComplete is how callers find that out
    // before calling.
    entries.signIn = Find<VxSignInFunction>(m_module, "vxcoins_sign_in");
    entries.getAccount = Find<VxGetAccountFunction>(m_module, "vxcoins_get_account");
    entries.getItems = Find<VxGetItemsFunction>(m_module, "vxcoins_get_items");
    entries.buy = Find<VxBuyFunction>(m_module, "vxcoins_buy");
    entries.fileOpen = Find<VxFileOpenFunction>(m_module, "vxcoins_fopen");
    entries.fileRead = Find<VxFileReadFunction>(m_module, "vxcoins_fread");
    entries.fileClose = Find<VxFileCloseFunction>(m_module, "vxcoins_fclose");
    entries.free = Find<VxFreeFunction>(m_module, "vxcoins_free");
    return entries;
}

CString GetStoreLibraryPath()
{
    if (StoreLibraryPath().GetLength() > 0)
        return StoreLibraryPath();
    return ProgramFolder() + "libvxcoins.so";
}

const CString& GetStoreLibrarySetting()
{
    return StoreLibraryPath();
}

bool SetStoreLibraryPath(const CString& path)
{
    if (!path.IsEmpty() && !IsAbsoluteFilePath(path))
        return false;
    StoreLibraryPath() = path;
    return true;
}

CString ShowStoreError(int code)
{
    // kStoreLibraryMissing is -1, so it takes this branch and reads as "-1".
    if (code < 0 || code >= static_cast<int>(kStoreCodeNames.size()))
        return CString::FromInt(code);
    const CString key = kStoreCodeKeys[static_cast<std::size_t>(code)];
    if (key.GetLength() > 0)
        return GetLocalisedText(CSourceLocation("store", __LINE__), key);
    return kStoreCodeNames[static_cast<std::size_t>(code)];
}
