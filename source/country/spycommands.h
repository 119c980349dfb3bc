#pragma once

#include "morvanelib/net/command.h"
#include "source/country/countrytag.h"

class CSpyPresence;

// The orders of a country's spies in a country, itself included. Each acts
// for the actor, so only the machine that leads it may send one.
class CSpyCommand : public CCommand
{
public:
    void ReadField(CTokenReader& reader, int key) override;
    bool IsAllowedFrom(const CCommandSender& sender) override;
    int GetActingCountryIndex() override { return m_actor.GetIndex(); }
    bool IsSessionCommand() const override { return false; }

protected:
    CSpyCommand(int type, int valueKey) : CCommand(type), m_valueKey(valueKey) {}
    CSpyCommand(int type, int valueKey, const CCountryTag& actor, const CCountryTag& target, int value);

    // The base keys, the value, "actor" and "target".
    void WriteFields(CTokenWriter& writer) override;
    // The actor's spies in the target, both real countries of the game.
    const CSpyPresence* FindPresence() const;
    void StorePresence(const CSpyPresence& presence) const;

    CCountryTag m_actor;
    CCountryTag m_target;
    int m_value = 0;

private:
    int m_valueKey;
};

// How strongly the actor spends its spies on the target: 0 to
// kMaxSpyPriority.
class CChangeSpyPriority : public CSpyCommand
{
public:
    static constexpr int kType = 1680;

    CChangeSpyPriority();
    CChangeSpyPriority(const CCountryTag& actor, const CCountryTag& target, int priority);

    bool IsValid() override;
    void Execute() override;
    std::unique_ptr<CCommand> Clone(const CString& name) const override;
};

// What the actor's spies do in the target, dated today: only a mission the
// spies there may take up now.
class CChangeSpyMission : public CSpyCommand
{
public:
    static constexpr int kType = 1682;

    CChangeSpyMission();
    CChangeSpyMission(const CCountryTag& actor, const CCountryTag& target, int mission);

    bool IsValid() override;
    void Execute() override;
    std::unique_ptr<CCommand> Clone(const CString& name) const override;
};
