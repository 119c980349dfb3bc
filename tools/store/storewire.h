#pragma once

#include <string>
#include <vector>

// The stand-in store's wire format: one request line and one answer line of
// tab-separated fields; an opened file follows its answer line as raw bytes.
// Fields never hold a tab or a line break.

constexpr std::size_t kStoreWireMaxLine = 64 * 1024;

// Reads one line from the socket, without its line break; false on a closed
// socket, an error or a line longer than the limit.
bool ReadWireLine(int socket, std::string& line);
// Writes all the bytes; false on an error.
bool WriteWireBytes(int socket, const char* bytes, std::size_t count);
bool WriteWireText(int socket, const std::string& text);
std::vector<std::string> SplitWireFields(const std::string& line);
// The fields joined by tabs, with a line break; false when a field holds a
// tab or a line break.
bool JoinWireFields(const std::vector<std::string>& fields, std::string& line);
// A whole decimal number of the field, in [low, high].
bool ParseWireNumber(const std::string& field, long long low, long long high, long long& value);
