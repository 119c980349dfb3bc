#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "morvanelib/net/commandregistry.h"
#include "tests/morvanelib/net/commandstream.h"

// Commands of the tests' own: each carries a number, which it appends to the
// execution log when it runs. A negative number makes the command invalid.
class CTestCommand : public CValueCommand
{
public:
    static constexpr int kType = 1790;

    explicit CTestCommand(int value = 0, bool asynchronous = false, int type = kType)
        : CValueCommand(type, asynchronous)
    {
        m_value = value;
        ++LiveCount();
    }
    CTestCommand(const CTestCommand& other) : CValueCommand(other) { ++LiveCount(); }
    ~CTestCommand() override { --LiveCount(); }

    static std::vector<int>& ExecutionLog()
    {
        static std::vector<int> log;
        return log;
    }
    // Runs inside every Execute when set.
    static std::function<void()>& ExecutionHook()
    {
        static std::function<void()> hook;
        return hook;
    }
    static int& LiveCount()
    {
        static int count = 0;
        return count;
    }

    void Execute() override
    {
        ExecutionLog().push_back(m_value);
        if (ExecutionHook())
            ExecutionHook()();
    }
    bool IsValid() override { return m_value >= 0; }
    std::unique_ptr<CCommand> Clone(const CString&) const override
    {
        return std::make_unique<CTestCommand>(*this);
    }

    int GetValue() const { return m_value; }
};

// A set-up command, which the session keeps for machines that join.
class CTestSetupCommand : public CTestCommand
{
public:
    static constexpr int kType = 1791;

    explicit CTestSetupCommand(int value = 0) : CTestCommand(value, false, kType) {}

    bool IsSessionCommand() const override { return true; }
    std::unique_ptr<CCommand> Clone(const CString&) const override
    {
        return std::make_unique<CTestSetupCommand>(*this);
    }
};

// A command that only one machine may send; it keeps the senders it was
// asked about.
class CGuardedTestCommand : public CTestCommand
{
public:
    static constexpr int kType = 1792;

    explicit CGuardedTestCommand(int value = 0, int allowedMachine = 1)
        : CTestCommand(value, false, kType), m_allowedMachine(allowedMachine)
    {
    }

    static std::vector<CCommandSender>& Senders()
    {
        static std::vector<CCommandSender> senders;
        return senders;
    }

    bool IsAllowedFrom(const CCommandSender& sender) override
    {
        Senders().push_back(sender);
        return sender.machineId == m_allowedMachine;
    }
    std::unique_ptr<CCommand> Clone(const CString&) const override
    {
        return std::make_unique<CGuardedTestCommand>(*this);
    }

private:
    int m_allowedMachine;
};

// A command whose Clone makes it anew from its number, as some game commands
// make theirs: the copy keeps none of the session's stamps.
class CFreshCloneTestCommand : public CTestCommand
{
public:
    static constexpr int kType = 1793;

    explicit CFreshCloneTestCommand(int value = 0) : CTestCommand(value, false, kType) {}

    std::unique_ptr<CCommand> Clone(const CString&) const override
    {
        return std::make_unique<CFreshCloneTestCommand>(GetValue());
    }
};

// Registers the test commands for the life of a test and starts an empty
// execution log without a hook.
class CTestCommandRegistration
{
public:
    CTestCommandRegistration()
    {
        RegisterCommandPrototype(std::make_unique<CTestCommand>());
        RegisterCommandPrototype(std::make_unique<CTestSetupCommand>());
        RegisterCommandPrototype(std::make_unique<CGuardedTestCommand>());
        RegisterCommandPrototype(std::make_unique<CFreshCloneTestCommand>());
        CTestCommand::ExecutionLog().clear();
        CGuardedTestCommand::Senders().clear();
        CTestCommand::ExecutionHook() = nullptr;
    }
    ~CTestCommandRegistration()
    {
        DestroyCommandRegistry();
        CTestCommand::ExecutionHook() = nullptr;
    }
    CTestCommandRegistration(const CTestCommandRegistration&) = delete;
    CTestCommandRegistration& operator=(const CTestCommandRegistration&) = delete;
};
