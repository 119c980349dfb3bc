#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "morvanelib/lobby/lobbymessagetable.h"
#include "morvanelib/net/commandregistry.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "tests/morvanelib/net/commandstream.h"

// Every lobby message class filed in the command registry, and the
// identity tables that observers register in, for the test's life.
class CLobbyMessageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        InitKeywordTree();
        InitIDSystem(0, 1);
        for (int type : GetLobbyMessageTypes())
            RegisterCommandPrototype(CreateLobbyMessage(type));
    }
    void TearDown() override
    {
        DestroyCommandRegistry();
        ShutdownIDSystem();
    }

    // The message as a receiver re-creates it from the written form, read
    // through the session named as given; null when the reader recorded an
    // error.
    static std::unique_ptr<CCommand> ReadBack(const std::string& written, bool binary,
                                              const CString& sessionName = CString("SESSION"))
    {
        std::unique_ptr<CTokenReader> reader = MakeReader(written, binary, sessionName);
        CPersistent* read = nullptr;
        reader->ReadNewObject(&read, GetCommandFactory());
        std::unique_ptr<CCommand> message(static_cast<CCommand*>(read));
        return reader->IsOk() ? std::move(message) : nullptr;
    }

    template <class TMessage>
    static std::unique_ptr<TMessage> RoundTrip(CCommand& message, bool binary,
                                               const CString& sessionName = CString("SESSION"))
    {
        std::unique_ptr<CCommand> read = ReadBack(WrittenCommand(message, binary), binary, sessionName);
        auto* typed = dynamic_cast<TMessage*>(read.get());
        if (typed == nullptr)
            return nullptr;
        read.release();
        return std::unique_ptr<TMessage>(typed);
    }
};
