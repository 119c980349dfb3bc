// The stand-in store service on 127.0.0.1: accounts, credits, purchases and
// item files for the stand-in client library.
//
//   storeservice CATALOGUE-FOLDER [--port N] [--code CALL=N[:TEXT]]...
//                [--fail-read-after BYTES] [--slow-read-us MICROSECONDS]
//                [--stall-after BYTES]
//   storeservice --digest NAME PASSWORD
//
// CALL is signin, account, items, buy or fopen; a forced code answers every
// such call. A stalled file sends its first bytes and then nothing until the
// client hangs up. It prints "storeservice listening on port N" once it
// listens.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "source/store/storeabi.h"
#include "tools/store/storecatalogue.h"
#include "tools/store/storewire.h"

namespace
{

struct SForcedAnswer
{
    int code = 0;
    std::string text;
};

// The two byte limits use -1 for off, because 0 is a real setting that sends no file bytes at all.
// Port 0 lets the system choose a free port, which Listen then prints.
struct SServiceOptions
{
    std::string folder;
    long long port = 0;
    std::map<std::string, SForcedAnswer> forced;
    long long failReadAfter = -1;
    long long slowReadMicroseconds = 0;
    long long stallAfter = -1;
};

// An item file that was opened: sent from the disc as the client reads it.
struct SOpenedFile
{
    std::string path;
    std::size_t size = 0;
};

using CAnswer = std::vector<std::string>;

constexpr std::size_t kSendPiece = 256 * 1024;

// Answers one request per connection, with many connections running at once on their own threads.
// The options, the item list and the number of accounts stay fixed after construction; credits,
// owned items, tickets and the random source change and are used under m_mutex.
class CStoreService
{
public:
    explicit CStoreService(const SServiceOptions& options)
        : m_options(options), m_catalogue(LoadStoreCatalogue(options.folder))
    {
    }

    // Reads one request line, writes one answer line and, for ITEMS and FOPEN, sends the data
    // after it. A failed read or write just returns, and ServeConnection closes the socket.
    void Serve(int socket)
    {
        std::string line;
        if (!ReadWireLine(socket, line))
            return;
        const std::vector<std::string> request = SplitWireFields(line);
        SOpenedFile file;
        const CAnswer answer = Answer(request, file);
        std::string text;
        if (!JoinWireFields(answer, text) || !WriteWireText(socket, text))
            return;
        // The item lines and file bytes follow only an answer of "0"; an error answer ends the
        // exchange.
        if (answer[0] == "0" && request[0] == "ITEMS")
            SendItems(socket, request);
        if (answer[0] == "0" && request[0] == "FOPEN")
            SendFile(socket, file);
    }

private:
    // Checks run from cheap to specific: known call and field count, forced code, then the ticket.
    // A forced answer returns before anything is looked up or changed, so a forced BUY takes no
    // credits.
    CAnswer Answer(const std::vector<std::string>& request, SOpenedFile& file)
    {
        // Maps the word on the wire to its --code name and to the fewest fields accepted, counting
        // the word itself: FOPEN needs 4, being the word, ticket, item id and file name. Extra
        // fields are allowed.
        static const std::map<std::string, std::pair<std::string, std::size_t>> calls = {
            {"SIGNIN", {"signin", 3}}, {"ACCOUNT", {"account", 2}}, {"ITEMS", {"items", 3}},
            {"BUY", {"buy", 4}},       {"FOPEN", {"fopen", 4}}};
        const auto call = calls.find(request[0]);
        if (call == calls.end() || request.size() < call->second.second)
            return {std::to_string(STORE_ERR_INVALID_RESPONSE)};
        const auto forced = m_options.forced.find(call->second.first);
        if (forced != m_options.forced.end())
            return {std::to_string(forced->second.code), forced->second.text};
        // Held until the answer is built, so two purchases on one account cannot both pass the
        // credit check before either is deducted. It is released before SendItems, which locks
        // again; std::mutex cannot be locked twice by one thread.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (request[0] == "SIGNIN")
            return SignIn(request[1], request[2]);
        SStoreAccount* account = FindSignedIn(request[1]);
        if (account == nullptr)
            return {std::to_string(STORE_ERR_NOT_SIGNED_IN)};
        if (request[0] == "ACCOUNT")
            return {"0", account->name, std::to_string(account->credits)};
        // Tells the client how many item lines follow. The number still holds when SendItems runs,
        // since the item list does not change after loading.
        if (request[0] == "ITEMS")
            return {"0", std::to_string(m_catalogue.items.size())};
        if (request[0] == "BUY")
            return Buy(*account, request[2], request[3]);
        return Open(*account, request[2], request[3], file);
    }

    // A wrong name and a wrong password get the same answer. Each sign-in adds a new ticket and
    // leaves the account's earlier ones valid.
    CAnswer SignIn(const std::string& name, const std::string& password)
    {
        for (SStoreAccount& account : m_catalogue.accounts) {
            if (account.name == name && account.passwordDigest == StorePasswordDigest(name, password)) {
                const std::string ticket = NewTicket();
                m_tickets[ticket] = &account;
                return {"0", account.name, ticket, std::to_string(account.credits)};
            }
        }
        return {std::to_string(STORE_ERR_INVALID_RESPONSE)};
    }

    // Ownership is tested before price and credits, so an item already owned is not charged again.
    // With 1000 credits and a price of 300, 700 remain. The purchase lives in memory and is not
    // written to the catalogue file.
    CAnswer Buy(SStoreAccount& account, const std::string& id, const std::string& price)
    {
        const SStoreItem* item = FindItem(id);
        if (item == nullptr)
            return {std::to_string(STORE_ERR_NOT_FOUND)};
        if (account.owned.count(id) != 0)
            return {std::to_string(STORE_ERR_DUPLICATE)};
        // Compared as text, so the client must send the exact decimal form: for a price of 500,
        // "499", "501" and "0500" are all refused.
        if (price != std::to_string(item->price))
            return {std::to_string(STORE_ERR_PRICE_INCREASED)};
        if (account.credits < item->price)
            return {std::to_string(STORE_ERR_OUT_OF_CREDITS)};
        account.credits -= item->price;
        account.owned.insert(id);
        return {"0"};
    }

    CAnswer Open(const SStoreAccount& account, const std::string& id, const std::string& fileName,
                 SOpenedFile& file)
    {
        const SStoreItem* item = FindItem(id);
        // The null test must come first, as the later ones use the item. The name must be the one
        // listed for that item, and a slash or leading dot is refused so the path stays directly
        // inside the files folder.
        if (item == nullptr || account.owned.count(id) == 0 || item->fields.at("filename") != fileName ||
            fileName.empty() || fileName.find('/') != std::string::npos || fileName[0] == '.')
            return {std::to_string(STORE_ERR_NOT_FOUND)};
        file.path = m_catalogue.folder + "/files/" + fileName;
        // Opening at the end makes tellg report the file size; a file that cannot be opened counts
        // as -1 and is refused below.
        std::ifstream stream(file.path, std::ios::binary | std::ios::ate);
        const std::streamoff size = stream ? static_cast<std::streamoff>(stream.tellg()) : -1;
        if (size < 0 || size > kStoreMaxFileSize)
            return {std::to_string(STORE_ERR_NOT_FOUND)};
        file.size = static_cast<std::size_t>(size);
        return {"0", std::to_string(file.size)};
    }

    // Only the bytes that go out are read, a piece at a time.
    void SendFile(int socket, const SOpenedFile& file) const
    {
        // The bytes sent are the least of the file size and the two limits. For a file of 1000,
        // failing after 600 and stalling after 400 sends 400 and then waits; failing after 600
        // alone sends 600 and returns, so the client gets less than the size it was told.
        std::size_t end = file.size;
        if (m_options.failReadAfter >= 0)
            end = std::min(end, static_cast<std::size_t>(m_options.failReadAfter));
        // A stall at or past the end would hold back nothing, so it is ignored and the connection
        // closes normally.
        const bool stalls = m_options.stallAfter >= 0 && static_cast<std::size_t>(m_options.stallAfter) < end;
        if (stalls)
            end = static_cast<std::size_t>(m_options.stallAfter);
        // Slow reads come a store piece at a time.
        const std::size_t step = m_options.slowReadMicroseconds > 0 ? kStoreReadCapacity : kSendPiece;
        std::ifstream stream(file.path, std::ios::binary);
        std::vector<char> piece(step);
        for (std::size_t start = 0; start < end; start += step) {
            // The last piece is shorter: 600000 bytes go out as 262144, 262144 and 75712.
            const std::size_t count = std::min(step, end - start);
            if (!stream.read(piece.data(), static_cast<std::streamsize>(count)) ||
                !WriteWireBytes(socket, piece.data(), count))
                return;
            if (m_options.slowReadMicroseconds > 0)
                std::this_thread::sleep_for(std::chrono::microseconds(m_options.slowReadMicroseconds));
        }
        if (stalls)
            WaitForHangUp(socket);
    }

    // Discards whatever the client sends until recv returns 0 for a closed connection or -1 for an
    // error. Only this connection's thread is blocked.
    static void WaitForHangUp(int socket)
    {
        char byte = 0;
        while (recv(socket, &byte, 1, 0) > 0) {
        }
    }

    // The item lines follow the ITEMS answer: id, price, flag, then the
    // requested fields.
    void SendItems(int socket, const std::vector<std::string>& request)
    {
        // Needed because a purchase on another connection may be adding to the same owned set.
        std::lock_guard<std::mutex> lock(m_mutex);
        const SStoreAccount* account = FindSignedIn(request[1]);
        for (const SStoreItem& item : m_catalogue.items) {
            CAnswer entry = {item.id, std::to_string(item.price), account->owned.count(item.id) ? "1" : item.flag};
            // Field names start at index 3. An unknown name still adds an empty value, so the
            // columns keep the order of the request.
            for (std::size_t field = 3; field < request.size(); ++field) {
                const auto value = item.fields.find(request[field]);
                entry.push_back(value == item.fields.end() ? "" : value->second);
            }
            std::string line;
            if (!JoinWireFields(entry, line) || !WriteWireText(socket, line))
                return;
        }
    }

private:
    // The caller must hold m_mutex, since a sign-in may be adding a ticket.
    SStoreAccount* FindSignedIn(const std::string& ticket)
    {
        const auto found = m_tickets.find(ticket);
        return found == m_tickets.end() ? nullptr : found->second;
    }

    // If two items share an id, the first in the catalogue wins.
    const SStoreItem* FindItem(const std::string& id) const
    {
        for (const SStoreItem& item : m_catalogue.items)
            if (item.id == id)
                return &item;
        return nullptr;
    }

    // Makes 32 hex digits, 128 bits in all. The caller must hold m_mutex because the random source
    // is shared.
    std::string NewTicket()
    {
        static const char digits[] = "0123456789abcdef";
        std::uniform_int_distribution<int> digit(0, 15);
        std::string ticket;
        for (int index = 0; index < 32; ++index)
            ticket.push_back(digits[digit(m_random)]);
        return ticket;
    }

    SServiceOptions m_options;
    SStoreCatalogue m_catalogue;
    // The values point into m_catalogue.accounts, so that vector must not grow or be reordered
    // once tickets exist.
    std::map<std::string, SStoreAccount*> m_tickets;
    std::random_device m_random;
    std::mutex m_mutex;
};

bool ParseForced(const std::string& text, SServiceOptions& options)
{
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos)
        return false;
    // Searching from the equals sign leaves later colons in the text: "buy=4:a:b" gives code 4 and
    // text "a:b". Without a colon the length below is still huge, and substr stops at the end.
    const std::size_t colon = text.find(':', equals);
    SForcedAnswer answer;
    long long code = 0;
    if (!ParseWireNumber(text.substr(equals + 1, colon - equals - 1), 0, 9, code))
        return false;
    answer.code = static_cast<int>(code);
    if (colon != std::string::npos)
        answer.text = text.substr(colon + 1);
    options.forced[text.substr(0, equals)] = answer;
    return true;
}

// Takes the folder, then name and value pairs. On false, options may already be partly filled. A
// repeated option overwrites the earlier value.
bool ParseOptions(int count, char** arguments, SServiceOptions& options)
{
    if (count < 2)
        return false;
    options.folder = arguments[1];
    for (int index = 2; index + 1 < count; index += 2) {
        const std::string name = arguments[index];
        const std::string value = arguments[index + 1];
        const bool read = name == "--port"              ? ParseWireNumber(value, 0, 65535, options.port)
                          : name == "--code"            ? ParseForced(value, options)
                          : name == "--fail-read-after" ? ParseWireNumber(value, 0, kStoreMaxFileSize, options.failReadAfter)
                          : name == "--slow-read-us"    ? ParseWireNumber(value, 0, 10000000, options.slowReadMicroseconds)
                          : name == "--stall-after"     ? ParseWireNumber(value, 0, kStoreMaxFileSize, options.stallAfter)
                                                        : false;
        if (!read)
            return false;
    }
    // Program name, folder and pairs make an even count. An odd one means a last option without
    // its value, which the loop never looks at.
    return count % 2 == 0;
}

int Listen(long long port)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    // Lets the service restart on the same port while old connections are still timing out.
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // getsockname replaces the requested port with the one really bound, which matters when port 0
    // was asked for. A failed socket call also ends here, as bind fails on it.
    if (bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 || listen(socket, 64) != 0 ||
        getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return -1;
    // Printed only after listen succeeds, and flushed by endl, so a program waiting on this line
    // can connect at once.
    std::cout << "storeservice listening on port " << ntohs(address.sin_port) << std::endl;
    return socket;
}

void ServeConnection(CStoreService& service, int socket)
{
    const int on = 1;
    // Sends small writes right away instead of holding them back to be joined.
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    service.Serve(socket);
    close(socket);
}

} // namespace

int main(int count, char** arguments)
{
    // Tested before ParseOptions, which would take "--digest" for the catalogue folder.
    if (count == 4 && std::strcmp(arguments[1], "--digest") == 0) {
        std::cout << StorePasswordDigest(arguments[2], arguments[3]) << "\n";
        return 0;
    }
    SServiceOptions options;
    if (!ParseOptions(count, arguments, options)) {
        std::cerr << "usage: storeservice CATALOGUE-FOLDER [--port N] [--code CALL=N[:TEXT]] "
                     "[--fail-read-after BYTES] [--slow-read-us MICROSECONDS] [--stall-after BYTES]\n";
        return 2;
    }
    // Detached threads keep a reference to this object; it outlives them because the accept loop
    // below never ends.
    CStoreService service(options);
    const int listener = Listen(options.port);
    if (listener < 0) {
        std::cerr << "storeservice: cannot listen on 127.0.0.1 port " << options.port << "\n";
        return 1;
    }
    for (;;) {
        const int socket = accept(listener, nullptr, nullptr);
        // std::ref is needed because the service holds a mutex and cannot be copied. A failed
        // accept is skipped and the loop tries again.
        if (socket >= 0)
            std::thread(ServeConnection, std::ref(service), socket).detach();
    }
}
