#include "tools/store/storewire.h"

#include <sys/socket.h>

#include <cerrno>
#include <charconv>

bool ReadWireLine(int socket, std::string& line)
{
    line.clear();
    char character = 0;
    while (line.size() <= kStoreWireMaxLine) {
        const ssize_t count = recv(socket, &character, 1, 0);
        if (count < 0 && errno == EINTR)
            continue;
        if (count != 1)
            return false;
        if (character == '\n')
            return true;
        line.push_back(character);
    }
    return false;
}

bool WriteWireBytes(int socket, const char* bytes, std::size_t count)
{
    std::size_t sent = 0;
    while (sent < count) {
        const ssize_t written = send(socket, bytes + sent, count - sent, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        sent += static_cast<std::size_t>(written);
    }
    return true;
}

bool WriteWireText(int socket, const std::string& text)
{
    return WriteWireBytes(socket, text.data(), text.size());
}

std::vector<std::string> SplitWireFields(const std::string& line)
{
    std::vector<std::string> fields(1);
    for (char character : line) {
        if (character == '\t')
            fields.emplace_back();
        else
            fields.back().push_back(character);
    }
    return fields;
}

bool JoinWireFields(const std::vector<std::string>& fields, std::string& line)
{
    line.clear();
    for (std::size_t index = 0; index < fields.size(); ++index) {
        if (fields[index].find_first_of("\t\n\r") != std::string::npos)
            return false;
        if (index > 0)
            line.push_back('\t');
        line += fields[index];
    }
    line.push_back('\n');
    return true;
}

bool ParseWireNumber(const std::string& field, long long low, long long high, long long& value)
{
    const char* end = field.data() + field.size();
    const std::from_chars_result result = std::from_chars(field.data(), end, value);
    return !field.empty() && result.ec == std::errc() && result.ptr == end && value >= low && value <= high;
}
