#pragma once

#include "morvanelib/log/logstream.h"

// What both ends of the large-file link do with their sockets.

class CString;

// Throws CTcpException with the error code and what was being done.
[[noreturn]] void ThrowTcpError(int line, int code, const char* doing);
// The error of a call that found nothing to do yet.
bool IsWouldBlock(int code);
// False with errno set when the socket stays blocking.
bool MakeNonBlocking(int socket);
// Closes an open socket and marks it closed (-1).
void CloseSocket(int& socket);
// An IPv4 stream socket; throws when the system gives none.
int CreateStreamSocket();
// The 32-bit little-endian words of the link's messages.
int ReadWord(const unsigned char* bytes);
void WriteWord(unsigned int value, unsigned char* bytes);
// A line of the link's log.
CLogStream LogTcp(int line);
