#pragma once

#include <memory>

#include "morvanelib/net/command.h"
#include "morvanelib/tokens/cid.h"
#include "source/country/countrytag.h"

class CTheatre;

// The theatres a country's AI strategy plans with change on every machine
// only through these. Each acts for the theatre's country: only the machine
// that leads it may send one, and never for the rebels.

// Adds a theatre, read whole with the command, under an id of the sending
// machine that names nothing yet.
class CAddTheatreCommand : public CCommand
{
public:
    static constexpr int kType = 1725;

    CAddTheatreCommand();
    // The command holds the theatre until it runs; its copies share it.
    CAddTheatreCommand(const CCountryTag& country, std::unique_ptr<CTheatre> theatre);

    // "country", "theatre", then the base keys.
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    // A theatre of the country with at least one province and a free id.
    bool IsValid() override;
    bool IsAllowedFrom(const CCommandSender& sender) override;
    int GetActingCountryIndex() override { return m_country.GetIndex(); }
    void Execute() override;
    bool IsSessionCommand() const override { return false; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

private:
    CTheatre* GetTheatre() const { return m_theatre ? m_theatre->get() : nullptr; }

    CCountryTag m_country;
    std::shared_ptr<std::unique_ptr<CTheatre>> m_theatre;
};

// Takes a theatre of the country out of its strategy and deletes it.
class CRemoveTheatreCommand : public CCommand
{
public:
    static constexpr int kType = 1726;

    CRemoveTheatreCommand() : CCommand(kType) {}
    CRemoveTheatreCommand(const CCountryTag& country, const CID& id) : CCommand(kType), m_country(country), m_id(id)
    {
    }

    // "id", "country", then the base keys.
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    bool IsValid() override;
    bool IsAllowedFrom(const CCommandSender& sender) override;
    int GetActingCountryIndex() override { return m_country.GetIndex(); }
    void Execute() override;
    bool IsSessionCommand() const override { return false; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

private:
    CCountryTag m_country;
    CID m_id;
};

// Gives a live theatre the priority, provinces, fronts and plan of the
// theatre the command carries.
class CAlterTheatreCommand : public CCommand
{
public:
    static constexpr int kType = 1724;

    CAlterTheatreCommand();
    CAlterTheatreCommand(const CID& id, std::unique_ptr<CTheatre> theatre);

    // "id", "theatre", then the base keys.
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    bool IsValid() override;
    bool IsAllowedFrom(const CCommandSender& sender) override;
    int GetActingCountryIndex() override;
    void Execute() override;
    bool IsSessionCommand() const override { return false; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

private:
    // The theatre of the id, as one of its country's strategy.
    CTheatre* FindLiveTheatre() const;

    CID m_id;
    // Its copies share it.
    std::shared_ptr<CTheatre> m_theatre;
};

// The theatre of the id when it is one of the country's strategy, which must
// be a real country other than the rebels.
CTheatre* FindCountryTheatre(const CCountryTag& country, const CID& id);
