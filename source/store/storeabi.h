#pragma once

#include <cstdint>

// The records and entry points of the store client library, shared by the
// store and the stand-in library. All texts are zero-terminated single-byte
// strings; those the library hands back go back to it through vxcoins_free.
extern "C" {

struct SVxSignInRecord
{
    char* errorText;
    char* accountName;
    char* ticket;
    std::int32_t credits;
};

struct SVxAccountRecord
{
    char* errorText;
    char* accountName;
    std::int32_t credits;
};

// Each entry is (3 + field count) text pointers: id, price, state flag,
// then one per requested field in request order.
struct SVxItemListRecord
{
    char* errorText;
    std::int32_t count;
    char** entries;
    void* secondBlock;
};

// Allocated by the caller; the library fills it. Only the size is read by
// the caller.
struct SVxFileHandle
{
    std::int32_t size;
    std::int32_t socket;
    std::int64_t received;
    // The library's own: the stand-in keeps its read-ahead block here.
    std::int64_t spare;
};
static_assert(sizeof(SVxFileHandle) == 24, "the file handle is 24 bytes");

using VxSignInFunction = int (*)(SVxSignInRecord*, const char* user, const char* password);
using VxGetAccountFunction = int (*)(SVxAccountRecord*, const char* ticket);
using VxGetItemsFunction = int (*)(SVxItemListRecord*, const char* ticket, int productCount,
                                   const char* const* products, int fieldCount, const char* const* fields);
using VxBuyFunction = int (*)(const char* ticket, const char* itemId, const char* price, char** errorText,
                              void** unused);
using VxFileOpenFunction = int (*)(const char* ticket, const char* itemId, const char* fileName,
                                   SVxFileHandle* handle);
using VxFileReadFunction = int (*)(SVxFileHandle* handle, void* buffer, int capacity, std::int32_t* count);
using VxFileCloseFunction = int (*)(SVxFileHandle* handle);
using VxFreeFunction = void (*)(void* block);
}

// Store result codes.
enum EStoreCode
{
    STORE_NO_ERROR = 0,
    STORE_ERR_NO_MEM = 1,
    STORE_ERR_NET = 2,
    STORE_ERR_HANDSHAKE = 3,
    STORE_ERR_INVALID_RESPONSE = 4,
    STORE_ERR_NOT_SIGNED_IN = 5,
    STORE_ERR_NOT_FOUND = 6,
    STORE_ERR_PRICE_INCREASED = 7,
    STORE_ERR_OUT_OF_CREDITS = 8,
    STORE_ERR_DUPLICATE = 9,
};

// A piece of a download.
constexpr int kStoreReadCapacity = 1024;
// The largest file a download accepts.
constexpr std::int32_t kStoreMaxFileSize = 256 * 1024 * 1024;
