/*
 * Reads the network switches from the command line and lets a value through only after checking
 * its whole text. The presence of a switch is tested first, so a missing one is passed over in
 * silence, while a bad one is logged and then treated as missing. ReadDigits does the number
 * parsing for both the port and the prefix check.
 */
#include "source/frontend/networkswitches.h"

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/net/largefile.h"
#include "source/frontend/startswitches.h"

namespace
{

constexpr int kMaxPort = 65535;
constexpr int kMaxPortDigits = 5;
constexpr int kMaxOctet = 255;
constexpr int kMaxOctetDigits = 3;
constexpr int kPrefixOctets = 3;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The digits from the index on, at most that many; the index moves past
// them. None when there is no digit or too many.
std::optional<int> ReadDigits(const char* text, int& index, int maxDigits)
{
    int value = 0;
    int digits = 0;
    while (IsDigit(text[index])) {
        // Leading zeros count as digits, so with a limit of five 00080 reads as 80 and 000080 is
        // refused. The limit also keeps the value below 100000, far from overflowing.
        if (++digits > maxDigits)
            return std::nullopt;
        value = value * 10 + (text[index++] - '0');
    }
    if (digits == 0)
        return std::nullopt;
    return value;
}

void LogRefused(const char* name, const CString& value)
{
    CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE) << "Switch " << name << " refused: \"" << value << "\"\n";
}

std::optional<int> GetPortSwitch(const CString& commandLine, const char* name)
{
    if (!HasStartSwitch(commandLine, name))
        return std::nullopt;
    const CString value = GetStartSwitchValue(commandLine, name);
    const std::optional<int> port = ParsePortNumber(value);
    if (!port)
        LogRefused(name, value);
    return port;
}

} // namespace

std::optional<int> ParsePortNumber(const CString& text)
{
    int index = 0;
    const std::optional<int> value = ReadDigits(text.GetCharPtr(), index, kMaxPortDigits);
    // The index must have reached the end of the text, so 80x is refused although its digits read
    // as 80.
    if (!value || index != text.GetLength() || *value < 1 || *value > kMaxPort)
        return std::nullopt;
    return value;
}

bool IsIpv4Prefix(const CString& text)
{
    const char* characters = text.GetCharPtr();
    int index = 0;
    for (int octet = 0; octet < kPrefixOctets; ++octet) {
        const std::optional<int> value = ReadDigits(characters, index, kMaxOctetDigits);
        if (!value || *value > kMaxOctet || characters[index] != '.')
            return false;
        ++index;
    }
    // The third dot must be the last character: a fourth number behind it leaves the index short
    // of the length.
    return index == text.GetLength();
}

int GetGamePortSwitch(const CString& commandLine, int defaultPort)
{
    return GetPortSwitch(commandLine, "-port").value_or(defaultPort);
}

CString GetScanPrefixSwitch(const CString& commandLine)
{
    if (!HasStartSwitch(commandLine, "-scan-prefix"))
        return {};
    const CString value = GetStartSwitchValue(commandLine, "-scan-prefix");
    if (IsIpv4Prefix(value))
        return value;
    LogRefused("-scan-prefix", value);
    return {};
}

void ApplyFilePortSwitch(const CString& commandLine)
{
    // A parsed port is at most 65535, so the cast loses nothing.
    if (const std::optional<int> port = GetPortSwitch(commandLine, "-file-port"))
        SetLargeFilePort(static_cast<unsigned short>(*port));
}
