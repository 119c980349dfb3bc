#pragma once

#include "morvanelib/net/command.h"
#include "source/country/countrytag.h"

// Hands one land province, owner and controller at once, to a country.
// It acts for the province's owner, so only the machine that leads that
// owner may send it; for an unowned province, only the host.
class CConquerProvinceCommand : public CCommand
{
public:
    static constexpr int kType = 436;

    CConquerProvinceCommand() : CCommand(kType) {}
    CConquerProvinceCommand(int province, const CCountryTag& owner) : CCommand(kType), m_province(province), m_owner(owner)
    {
    }

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    void Execute() override;
    // A land province of the game and a real country other than the rebels.
    bool IsValid() override;
    bool IsSessionCommand() const override { return false; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;
    bool IsAllowedFrom(const CCommandSender& sender) override;
    // The owner of the province, none for an unowned one.
    int GetActingCountryIndex() override;

    int GetProvinceId() const { return m_province; }
    const CCountryTag& GetOwner() const { return m_owner; }

private:
    int m_province = 0;
    CCountryTag m_owner;
};
