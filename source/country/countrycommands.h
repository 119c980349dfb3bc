#pragma once

#include "morvanelib/net/command.h"
#include "morvanelib/tokens/cid.h"
#include "source/country/countrytag.h"

class CGovernmentPosition;
class CLaw;
class CLawGroup;
class CMinister;
class COccupationPolicy;

// The government and domestic-policy commands of a country. Each acts for
// one country, so only the machine that leads it may send one, and each
// resolves and checks every index, id and key it carries before it runs.

// Appoints one of the country's living ministers to a position of its
// government that he can hold.
class CChangeMinisterCommand : public CCommand
{
public:
    static constexpr int kType = 1647;

    CChangeMinisterCommand() : CCommand(kType) {}
    CChangeMinisterCommand(const CCountryTag& country, const CMinister& minister, const CGovernmentPosition& position);

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    bool IsValid() override;
    bool IsAllowedFrom(const CCommandSender& sender) override;
    int GetActingCountryIndex() override { return m_country.GetIndex(); }
    void Execute() override;
    bool IsSessionCommand() const override { return false; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

private:
    CMinister* ResolveMinister() const;
    const CGovernmentPosition* ResolvePosition() const;

    CCountryTag m_country;
    CID m_minister;
    int m_position = 0;
};

// Sets the law of one of the country's law groups, when the law belongs to
// the group and the country may adopt it.
class CChangeLawCommand : public CCommand
{
public:
    static constexpr int kType = 1332;

    CChangeLawCommand() : CCommand(kType) {}
    CChangeLawCommand(const CCountryTag& country, const CLaw& law, const CLawGroup& group);

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    bool IsValid() override;
    bool IsAllowedFrom(const CCommandSender& sender) override;
    int GetActingCountryIndex() override { return m_country.GetIndex(); }
    void Execute() override;
    bool IsSessionCommand() const override { return false; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

private:
    CLaw* ResolveLaw() const;
    const CLawGroup* ResolveGroup() const;

    CCountryTag m_country;
    int m_law = 0;
    int m_group = 0;
};

// Sets how the occupier treats the provinces it holds of another country.
class CChangeOccupationPolicyCommand : public CCommand
{
public:
    static constexpr int kType = 1348;

    CChangeOccupationPolicyCommand();
    CChangeOccupationPolicyCommand(const CCountryTag& occupier, const CCountryTag& target, COccupationPolicy& policy);

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    // Two different real countries and a loaded policy that the occupier
    // may choose.
    bool IsValid() override;
    bool IsAllowedFrom(const CCommandSender& sender) override;
    int GetActingCountryIndex() override { return m_occupier.GetIndex(); }
    void Execute() override;
    bool IsSessionCommand() const override { return false; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

private:
    CCountryTag m_occupier;
    CCountryTag m_target;
    COccupationPolicy* m_policy;
};
