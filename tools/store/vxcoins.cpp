// The stand-in store client library: the eight entry points, each a request
// to storeservice on 127.0.0.1 (port in VXCOINS_PORT). Every answer is
// checked before it fills a record; a malformed one is code 4. A service
// that sends nothing for VXCOINS_TIMEOUT_MS milliseconds (default 10,000)
// fails the call with code 2, so that neither the game nor a download's
// worker waits on it for ever.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "source/store/storeabi.h"
#include "tools/store/storewire.h"

namespace
{

constexpr long long kMaxItems = 10000;
constexpr int kMaxFields = 16;
constexpr long long kDefaultTimeoutMilliseconds = 10000;

// The bytes of an open file taken from the socket but not yet read: one
// receive serves many of the store's small reads. It lives in the spare
// field of the file handle.
struct SReadAhead
{
    std::size_t start = 0;
    std::size_t end = 0;
    char bytes[64 * 1024];
};

SReadAhead* ReadAheadOf(const SVxFileHandle* handle)
{
    return reinterpret_cast<SReadAhead*>(static_cast<std::intptr_t>(handle->spare));
}

// False when the stream has ended or failed.
bool Refill(int socket, SReadAhead& ahead)
{
    for (;;) {
        const ssize_t got = recv(socket, ahead.bytes, sizeof(ahead.bytes), 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        ahead.start = 0;
        ahead.end = static_cast<std::size_t>(got);
        return true;
    }
}

void SetTimeOut(int socket)
{
    const char* text = std::getenv("VXCOINS_TIMEOUT_MS");
    long long milliseconds = kDefaultTimeoutMilliseconds;
    if (text != nullptr && !ParseWireNumber(text, 1, 3600000, milliseconds))
        milliseconds = kDefaultTimeoutMilliseconds;
    timeval timeout{};
    timeout.tv_sec = static_cast<time_t>(milliseconds / 1000);
    timeout.tv_usec = static_cast<suseconds_t>(milliseconds % 1000 * 1000);
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
}

int ConnectToService()
{
    const char* portText = std::getenv("VXCOINS_PORT");
    long long port = 0;
    if (portText == nullptr || !ParseWireNumber(portText, 1, 65535, port))
        return -1;
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (socket < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        close(socket);
        return -1;
    }
    const int on = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    SetTimeOut(socket);
    return socket;
}

char* CopyText(const std::string& text)
{
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy != nullptr)
        std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// Sends one request on a socket and reads the answer line. The result is
// the answer's code, 2 when the service cannot be reached, 4 when the answer
// is not a code.
int Ask(int socket, const std::vector<std::string>& request, std::vector<std::string>& answer)
{
    std::string line;
    if (!JoinWireFields(request, line))
        return STORE_ERR_INVALID_RESPONSE;
    if (socket < 0 || !WriteWireText(socket, line) || !ReadWireLine(socket, line))
        return STORE_ERR_NET;
    answer = SplitWireFields(line);
    long long code = 0;
    if (!ParseWireNumber(answer[0], 0, 9, code))
        return STORE_ERR_INVALID_RESPONSE;
    return static_cast<int>(code);
}

// A request on its own connection.
int AskOnce(const std::vector<std::string>& request, std::vector<std::string>& answer)
{
    const int socket = ConnectToService();
    const int code = Ask(socket, request, answer);
    if (socket >= 0)
        close(socket);
    return code;
}

// Code 2 carries the service's text in the second field.
int WithErrorText(int code, const std::vector<std::string>& answer, char** errorText)
{
    if (code == STORE_ERR_NET)
        *errorText = CopyText(answer.size() > 1 ? answer[1] : "The store service cannot be reached.");
    return code;
}

// The texts of all entries, each with its terminating zero, in one block;
// false on a short or malformed list.
bool ReadEntryTexts(int socket, long long count, int width, std::string& texts)
{
    std::string line;
    for (long long row = 0; row < count; ++row) {
        if (!ReadWireLine(socket, line))
            return false;
        const std::vector<std::string> fields = SplitWireFields(line);
        if (static_cast<int>(fields.size()) != width)
            return false;
        for (const std::string& field : fields)
            texts.append(field.c_str(), field.size() + 1);
    }
    return true;
}

// The entries point into the second block, which holds their texts.
int FillItemList(SVxItemListRecord* record, const std::string& texts, long long count, int width)
{
    const std::size_t cells = static_cast<std::size_t>(count) * static_cast<std::size_t>(width);
    char** entries = static_cast<char**>(std::malloc((cells + 1) * sizeof(char*)));
    char* block = static_cast<char*>(std::malloc(texts.size() + 1));
    if (entries == nullptr || block == nullptr) {
        std::free(entries);
        std::free(block);
        return STORE_ERR_NO_MEM;
    }
    std::memcpy(block, texts.data(), texts.size());
    char* text = block;
    for (std::size_t cell = 0; cell < cells; ++cell) {
        entries[cell] = text;
        text += std::strlen(text) + 1;
    }
    record->count = static_cast<std::int32_t>(count);
    record->entries = entries;
    record->secondBlock = block;
    return STORE_NO_ERROR;
}

} // namespace

extern "C" {

int vxcoins_sign_in(SVxSignInRecord* record, const char* user, const char* password)
{
    std::vector<std::string> answer;
    const int code = AskOnce({"SIGNIN", user, password}, answer);
    if (code == STORE_NO_ERROR) {
        long long credits = 0;
        if (answer.size() != 4 || !ParseWireNumber(answer[3], INT32_MIN, INT32_MAX, credits))
            return STORE_ERR_INVALID_RESPONSE;
        record->accountName = CopyText(answer[1]);
        record->ticket = CopyText(answer[2]);
        record->credits = static_cast<std::int32_t>(credits);
    }
    return WithErrorText(code, answer, &record->errorText);
}

int vxcoins_get_account(SVxAccountRecord* record, const char* ticket)
{
    std::vector<std::string> answer;
    const int code = AskOnce({"ACCOUNT", ticket}, answer);
    if (code == STORE_NO_ERROR) {
        long long credits = 0;
        if (answer.size() != 3 || !ParseWireNumber(answer[2], INT32_MIN, INT32_MAX, credits))
            return STORE_ERR_INVALID_RESPONSE;
        record->accountName = CopyText(answer[1]);
        record->credits = static_cast<std::int32_t>(credits);
    }
    return WithErrorText(code, answer, &record->errorText);
}

int vxcoins_get_items(SVxItemListRecord* record, const char* ticket, int productCount, const char* const* products,
                      int fieldCount, const char* const* fields)
{
    if (productCount != 1 || fieldCount < 0 || fieldCount > kMaxFields)
        return STORE_ERR_INVALID_RESPONSE;
    std::vector<std::string> request = {"ITEMS", ticket, products[0]};
    for (int index = 0; index < fieldCount; ++index)
        request.emplace_back(fields[index]);
    const int socket = ConnectToService();
    std::vector<std::string> answer;
    int code = Ask(socket, request, answer);
    long long count = 0;
    if (code == STORE_NO_ERROR && (answer.size() != 2 || !ParseWireNumber(answer[1], 0, kMaxItems, count)))
        code = STORE_ERR_INVALID_RESPONSE;
    if (code == STORE_NO_ERROR) {
        std::string texts;
        code = ReadEntryTexts(socket, count, 3 + fieldCount, texts)
                   ? FillItemList(record, texts, count, 3 + fieldCount)
                   : STORE_ERR_INVALID_RESPONSE;
    }
    if (socket >= 0)
        close(socket);
    return WithErrorText(code, answer, &record->errorText);
}

int vxcoins_buy(const char* ticket, const char* itemId, const char* price, char** errorText, void**)
{
    std::vector<std::string> answer;
    const int code = AskOnce({"BUY", ticket, itemId, price}, answer);
    return WithErrorText(code, answer, errorText);
}

int vxcoins_fopen(const char* ticket, const char* itemId, const char* fileName, SVxFileHandle* handle)
{
    const int socket = ConnectToService();
    std::vector<std::string> answer;
    int code = Ask(socket, {"FOPEN", ticket, itemId, fileName}, answer);
    long long size = 0;
    if (code == STORE_NO_ERROR && (answer.size() != 2 || !ParseWireNumber(answer[1], 0, kStoreMaxFileSize, size)))
        code = STORE_ERR_INVALID_RESPONSE;
    if (code != STORE_NO_ERROR) {
        if (socket >= 0)
            close(socket);
        return code;
    }
    auto* ahead = new (std::nothrow) SReadAhead();
    if (ahead == nullptr) {
        close(socket);
        return STORE_ERR_NO_MEM;
    }
    handle->size = static_cast<std::int32_t>(size);
    handle->socket = socket;
    handle->received = 0;
    handle->spare = static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(ahead));
    return STORE_NO_ERROR;
}

// Fills the buffer up to its capacity or the end of the file; a stream that
// ends before the file's size is a network failure.
int vxcoins_fread(SVxFileHandle* handle, void* buffer, int capacity, std::int32_t* count)
{
    const std::int64_t wanted = std::min<std::int64_t>(capacity, handle->size - handle->received);
    char* bytes = static_cast<char*>(buffer);
    SReadAhead& ahead = *ReadAheadOf(handle);
    int code = STORE_NO_ERROR;
    while (*count < wanted) {
        if (ahead.start == ahead.end && !Refill(handle->socket, ahead)) {
            code = STORE_ERR_NET;
            break;
        }
        const std::size_t take = std::min<std::size_t>(static_cast<std::size_t>(wanted - *count), ahead.end - ahead.start);
        std::memcpy(bytes + *count, ahead.bytes + ahead.start, take);
        ahead.start += take;
        *count += static_cast<std::int32_t>(take);
    }
    handle->received += *count;
    return code;
}

int vxcoins_fclose(SVxFileHandle* handle)
{
    close(handle->socket);
    handle->socket = -1;
    delete ReadAheadOf(handle);
    handle->spare = 0;
    return STORE_NO_ERROR;
}

#ifndef VXCOINS_WITHOUT_FREE
void vxcoins_free(void* block)
{
    std::free(block);
}
#endif
}
