#pragma once

#include "morvanelib/net/command.h"
#include "source/country/countrytag.h"
#include "source/game/commandauthority.h"
#include "source/game/ref.h"

// The commands that give countries to players and to the AI, and that bring
// players into the game and take them out. The host sends them; a player's
// own machine may take a country for it, give it up, or add and remove it.

// Gives a country to the player of a machine, and the country that player
// held before, when named, back to the AI.
class CSetCountryControllerCommand : public CCommand
{
public:
    static constexpr int kType = 850;

    CSetCountryControllerCommand() : CCommand(kType) {}
    CSetCountryControllerCommand(const CCountryTag& country, const CCountryTag& other, int machineId)
        : CCommand(kType), m_machineId(machineId), m_country(country), m_other(other)
    {
    }

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    void Execute() override;
    // A country taken, or a lost player's country only given up.
    bool IsValid() override { return !m_country.IsNull() || IsRelease(); }
    bool IsSessionCommand() const override { return true; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;
    // The host, or a machine whose player takes a country for itself and
    // gives up at most the one it holds; a country only given up goes to
    // the AI, which the host alone decides.
    bool IsAllowedFrom(const CCommandSender& sender) override;
    bool IsRelease() const { return m_country.IsNull() && !m_countryRead && !m_other.IsNull(); }

    int GetMachineId() const { return m_machineId; }
    const CCountryTag& GetCountry() const { return m_country; }
    const CCountryTag& GetOther() const { return m_other; }

private:
    void ReleaseOther();

    int m_machineId = -1;
    CCountryTag m_country;
    // A release carries no country: one read, even "---", is a country the
    // machine does not know.
    bool m_countryRead = false;
    CCountryTag m_other;
};

// Every country to the AI, and no player holds a country.
class CClearAllControllersCommand : public CCommand
{
public:
    static constexpr int kType = 851;

    CClearAllControllersCommand() : CCommand(kType) {}

    void Execute() override;
    bool IsValid() override { return true; }
    bool IsSessionCommand() const override { return true; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;
    bool IsAllowedFrom(const CCommandSender& sender) override { return IsHostSender(sender); }
};

// A player's name and machine, and whether the player comes (value yes)
// or goes: "name", "machineid", "value".
struct CPlayerPresence
{
    CPlayerPresence() = default;
    CPlayerPresence(const CString& playerName, int machine, bool arrives)
        : name(playerName), machineId(machine), value(arrives)
    {
    }

    void Write(CTokenWriter& writer) const;
    // False for a key that is not one of the three.
    bool ReadField(CTokenReader& reader, int key);

    CString name;
    int machineId = -1;
    bool value = true;
};

// Adds the player of a machine (value yes) or removes it (value no).
class CAddPlayer : public CCommand
{
public:
    static constexpr int kType = 866;

    CAddPlayer() : CCommand(kType) {}
    CAddPlayer(const CString& name, int machineId, bool add) : CCommand(kType), m_player(name, machineId, add) {}

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    void Execute() override;
    // A player has a name, and one that joins has a machine.
    bool IsValid() override;
    bool IsSessionCommand() const override { return true; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;
    // The host, or a machine that adds or removes its own player.
    bool IsAllowedFrom(const CCommandSender& sender) override;

    const CPlayerPresence& GetPlayer() const { return m_player; }

private:
    CPlayerPresence m_player;
};

// Hands a country to the AI, when its player is gone.
class CStartAICommand : public CCommand
{
public:
    static constexpr int kType = 977;

    CStartAICommand() : CCommand(kType) {}
    explicit CStartAICommand(const CCountryTag& country) : CCommand(kType), m_country(country) {}

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    void Execute() override;
    bool IsValid() override { return true; }
    bool IsSessionCommand() const override { return false; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;
    // The host, or the machine that controls the country and gives it up.
    bool IsAllowedFrom(const CCommandSender& sender) override;

    const CCountryTag& GetCountry() const { return m_country; }

private:
    CCountryTag m_country;
};

// Tells the in-game lobby that a player arrived (value yes) or left.
class CPlayerConnected : public CCommand
{
public:
    static constexpr int kType = 870;

    CPlayerConnected() : CCommand(kType) {}
    // The lobby names itself as the object.
    CPlayerConnected(const CString& name, int machineId, bool arrived, CReferenceObject* lobby);

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    void Execute() override;
    // The lobby still exists.
    bool IsValid() override;
    bool IsSessionCommand() const override { return true; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;
    bool IsAllowedFrom(const CCommandSender& sender) override;

    const CPlayerPresence& GetPlayer() const { return m_player; }
    const CRef& GetObject() const { return m_object; }

private:
    CPlayerPresence m_player;
    CRef m_object;
};
