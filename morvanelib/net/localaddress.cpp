/*
 * Finds this machine's host name and its IPv4 address through the system's resolver, keeping each
 * text once it is found.
 */
#include "morvanelib/net/localaddress.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

namespace {

CString FindLocalAddressText()
{
    const CString name = GetLocalHostName();
    if (name.IsEmpty())
        return CString();
    addrinfo hints{};
    // Restricting the answers to IPv4 is what makes the cast to sockaddr_in below valid; the first
    // answer is used.
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(name.GetCharPtr(), nullptr, &hints, &found) != 0 || found == nullptr)
        return CString();
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr, text, sizeof text);
    freeaddrinfo(found);
    return CString(text);
}

} // namespace

// Looked up again while the answer is empty.
CString GetLocalHostName()
{
    static CString name;
    if (name.IsEmpty()) {
        char text[256] = {};
        // The last byte stays zero, as a truncated name may come without a terminator.
        if (gethostname(text, sizeof text - 1) == 0)
            name = text;
    }
    return name;
}

CString GetLocalAddressText()
{
    static CString text;
    if (text.IsEmpty())
        text = FindLocalAddressText();
    return text;
}

unsigned int GetLocalAddress()
{
    in_addr address{};
    // An empty text does not parse and gives 0; otherwise the result is in network byte order.
    if (inet_pton(AF_INET, GetLocalAddressText().GetCharPtr(), &address) != 1)
        return 0;
    return address.s_addr;
}
