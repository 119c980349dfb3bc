#pragma once

#include "morvanelib/net/command.h"
#include "source/country/countrytag.h"

class CCountry;
class CTechnology;

// The research queue of a country: a technology starts at its end, stops,
// or moves within it. Each acts for its country, so only the machine that
// leads it may send one; a technology name that no technology has leaves
// the command without one, and it is refused.
class CResearchCommand : public CCommand
{
public:
    void ReadField(CTokenReader& reader, int key) override;
    bool IsAllowedFrom(const CCommandSender& sender) override;
    int GetActingCountryIndex() override { return m_country.GetIndex(); }
    bool IsSessionCommand() const override { return false; }

    const CTechnology* GetTechnology() const { return m_technology; }

protected:
    explicit CResearchCommand(int type) : CCommand(type) {}
    CResearchCommand(int type, const CCountryTag& country, const CTechnology& technology);

    // "country" and "technology" after the base keys.
    void WriteCountryAndTechnology(CTokenWriter& writer);
    // The country of the game when it has a technology to act on.
    CCountry* FindCountry() const;
    // The country when the technology stands in its queue.
    CCountry* FindQueuingCountry() const;

    CCountryTag m_country;
    const CTechnology* m_technology = nullptr;
};

// Queues a technology that is not queued yet.
class CStartResearchCommand : public CResearchCommand
{
public:
    static constexpr int kType = 1131;

    CStartResearchCommand() : CResearchCommand(kType) {}
    CStartResearchCommand(const CCountryTag& country, const CTechnology& technology)
        : CResearchCommand(kType, country, technology)
    {
    }

    void WriteFields(CTokenWriter& writer) override;
    bool IsValid() override;
    void Execute() override;
    std::unique_ptr<CCommand> Clone(const CString& name) const override;
};

// Takes a queued technology out of the queue.
class CStopResearchCommand : public CResearchCommand
{
public:
    static constexpr int kType = 1132;

    CStopResearchCommand() : CResearchCommand(kType) {}
    CStopResearchCommand(const CCountryTag& country, const CTechnology& technology)
        : CResearchCommand(kType, country, technology)
    {
    }

    void WriteFields(CTokenWriter& writer) override;
    bool IsValid() override;
    void Execute() override;
    std::unique_ptr<CCommand> Clone(const CString& name) const override;
};

// Moves a queued technology as the production queue's priority buttons
// move an item.
class CChangeTechPriorityCommand : public CResearchCommand
{
public:
    static constexpr int kType = 1383;

    CChangeTechPriorityCommand() : CResearchCommand(kType) {}
    CChangeTechPriorityCommand(const CCountryTag& country, const CTechnology& technology, int direction)
        : CResearchCommand(kType, country, technology), m_direction(direction)
    {
    }

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    bool IsValid() override;
    void Execute() override;
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

private:
    int m_direction = 0;
};
