#pragma once

#include "morvanelib/core/array.h"
#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/net/command.h"
#include "source/country/countrytag.h"

class CCountry;
class CDistributionSetting;

// Sets one list of a country's distribution sliders at once. The values are
// made shares of their total in percent when the command is built; one that
// arrives must still carry exactly one value of 0 to 100 per slider, and
// only the machine that leads the country may send it.
class CChangeSlidersCommand : public CCommand
{
public:
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    bool IsValid() override;
    bool IsAllowedFrom(const CCommandSender& sender) override;
    int GetActingCountryIndex() override { return m_country.GetIndex(); }
    void Execute() override;
    bool IsSessionCommand() const override { return false; }

    const CArray<CFixedPoint>& GetValues() const { return m_values; }

protected:
    explicit CChangeSlidersCommand(int type) : CCommand(type) {}
    CChangeSlidersCommand(int type, const CCountryTag& country, const CArray<CFixedPoint>& values);

    // The list of the country that the command sets.
    virtual const CArray<CDistributionSetting*>& GetSliders(const CCountry& country) const = 0;

    CCountryTag m_country;
    CArray<CFixedPoint> m_values;
};

// The five production sliders.
class CChangeInvestmentCommand : public CChangeSlidersCommand
{
public:
    static constexpr int kType = 662;

    CChangeInvestmentCommand() : CChangeSlidersCommand(kType) {}
    CChangeInvestmentCommand(const CCountryTag& country, const CArray<CFixedPoint>& values)
        : CChangeSlidersCommand(kType, country, values)
    {
    }

    std::unique_ptr<CCommand> Clone(const CString& name) const override;

private:
    const CArray<CDistributionSetting*>& GetSliders(const CCountry& country) const override;
};

// The four leadership sliders.
class CChangeLeadershipCommand : public CChangeSlidersCommand
{
public:
    static constexpr int kType = 1129;

    CChangeLeadershipCommand() : CChangeSlidersCommand(kType) {}
    CChangeLeadershipCommand(const CCountryTag& country, const CArray<CFixedPoint>& values)
        : CChangeSlidersCommand(kType, country, values)
    {
    }

    std::unique_ptr<CCommand> Clone(const CString& name) const override;

private:
    const CArray<CDistributionSetting*>& GetSliders(const CCountry& country) const override;
};

// Locks or frees one production slider of the country, by its place in the
// production screen's list of sliders (the last setting's slider first).
class CSetSliderLockCommand : public CCommand
{
public:
    static constexpr int kType = 1849;

    CSetSliderLockCommand() : CCommand(kType) {}
    CSetSliderLockCommand(const CCountryTag& country, int index, bool locked)
        : CCommand(kType), m_country(country), m_index(index), m_locked(locked)
    {
    }

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    bool IsValid() override;
    bool IsAllowedFrom(const CCommandSender& sender) override;
    int GetActingCountryIndex() override { return m_country.GetIndex(); }
    void Execute() override;
    bool IsSessionCommand() const override { return false; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

    int GetIndex() const { return m_index; }
    bool IsLocked() const { return m_locked; }

private:
    CCountryTag m_country;
    int m_index = -1;
    bool m_locked = false;
};
