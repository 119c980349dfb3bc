#pragma once

#include <memory>

#include "morvanelib/core/list.h"
#include "morvanelib/io/bytebuffer.h"

class CCommand;
class CString;
class CVersion;

// The payloads of the game session protocol in the binary token form: a
// command packet is one command, type = { fields }; the game state is the
// kept session commands, commandlist = { type = { fields } ... }; the
// version message is version = { fields }.
//
// The readers take bytes from another machine. They accept exactly one
// complete, error-free block of the expected kind with nothing after it and
// at most kMaxPacketSize bytes; anything else is logged and refused, and the
// output is left as it was.

CByteBuffer WriteCommandPacket(CCommand& command);
// A command of a registered type, its sender name set to the session's.
std::unique_ptr<CCommand> ReadCommandPacket(const unsigned char* data, int length,
                                            const CString& sessionName);

// Empty for an empty list.
CByteBuffer WriteCommandList(const CList<CCommand*>& commands);
// Appends the commands, which the list then owns.
bool ReadCommandList(const CByteBuffer& payload, const CString& sessionName,
                     CList<CCommand*>& commands);

CByteBuffer WriteVersionPayload(CVersion& version);
bool ReadVersionPayload(const CByteBuffer& payload, CVersion& version);
