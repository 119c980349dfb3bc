// Decodes arbitrary bytes as every packet of the game session protocol: a
// control record, the game-name packet, a command packet, the game state's
// command list and the version message. Nothing may crash, overflow or leak,
// and a command that is accepted must read back the same after writing it
// again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "morvanelib/net/controlrecord.h"
#include "morvanelib/net/sessionpayload.h"
#include "morvanelib/net/version.h"
#include "tests/morvanelib/net/testcommands.h"

namespace {

void CheckRewrite(CCommand& command)
{
    const CByteBuffer again = WriteCommandPacket(command);
    std::unique_ptr<CCommand> reread = ReadCommandPacket(again.GetData(), again.GetSize(), "Fuzz");
    const auto* first = dynamic_cast<CTestCommand*>(&command);
    const auto* second = dynamic_cast<CTestCommand*>(reread.get());
    if (!first || !second || first->GetType() != second->GetType() ||
        first->GetValue() != second->GetValue() ||
        first->GetIdentity() != second->GetIdentity() ||
        first->GetTickstamp() != second->GetTickstamp() ||
        first->IsTargetAsynchronous() != second->IsTargetAsynchronous())
        std::abort();
}

void DecodeCommands(const CByteBuffer& bytes)
{
    CList<CCommand*> commands;
    ReadCommandList(bytes, "Fuzz", commands);
    commands.DeleteAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const CTestCommandRegistration registration;
    if (size > static_cast<std::size_t>(kMaxPacketSize))
        return 0;
    const int length = static_cast<int>(size);

    ControlRecord record;
    CByteBuffer payload;
    if (DecodeControlRecord(data, length, record, payload)) {
        CVersion version;
        if (record.type == EControlType::GameState)
            DecodeCommands(payload);
        else if (record.type == EControlType::VersionMessage)
            ReadVersionPayload(payload, version);
    }
    if (IsGameNamePacket(data, length))
        DecodeGameNamePacket(data, length);

    if (std::unique_ptr<CCommand> command = ReadCommandPacket(data, length, "Fuzz")) {
        command->IsValid();
        std::unique_ptr<CCommand> clone = command->Clone("Fuzz");
        CheckRewrite(*clone);
    }

    CByteBuffer bytes;
    bytes.Append(data, length);
    DecodeCommands(bytes);
    CVersion version;
    ReadVersionPayload(bytes, version);
    return 0;
}
