#pragma once

#include <memory>

#include "morvanelib/core/array.h"
#include "morvanelib/net/command.h"
#include "source/country/countrytag.h"
#include "source/game/ref.h"

class CConvoy;
class CCountry;
class CProvince;

// The commands of the convoy windows. Each acts for the country that owns
// the convoy (or, for a new convoy, controls its start), so only the machine
// that leads that country may send one; provinces, convoys and ship counts
// are checked before and again at execution.

// A new convoy between two ports, owned by the controller of the start.
class CCreateConvoyCommand : public CCommand
{
public:
    static constexpr int kType = 1188;

    CCreateConvoyCommand() : CCommand(kType) {}
    CCreateConvoyCommand(int from, int to, bool supply);

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    bool IsValid() override;
    bool IsAllowedFrom(const CCommandSender& sender) override;
    int GetActingCountryIndex() override;
    void Execute() override;
    bool IsSessionCommand() const override { return false; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

private:
    // The controller of the start, when it is a country of the game.
    CCountry* GetOwner() const;

    int m_from = 0;
    int m_to = 0;
    bool m_supply = false;
};

// What the commands on one convoy share: the reference, resolved afresh.
class CConvoyCommand : public CCommand
{
public:
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    bool IsValid() override;
    bool IsAllowedFrom(const CCommandSender& sender) override;
    int GetActingCountryIndex() override;
    bool IsSessionCommand() const override { return false; }

protected:
    explicit CConvoyCommand(int type) : CCommand(type) {}
    CConvoyCommand(int type, CConvoy& convoy);

    // The convoy while it still exists and its country is in the game.
    CConvoy* ResolveConvoy();
    CCountry& GetOwner(const CConvoy& convoy) const;

private:
    CRef m_convoy;
};

// Dissolves the convoy; its ships go back to the country's spare stock.
class CCancelConvoyCommand : public CConvoyCommand
{
public:
    static constexpr int kType = 1189;

    CCancelConvoyCommand() : CConvoyCommand(kType) {}
    explicit CCancelConvoyCommand(CConvoy& convoy) : CConvoyCommand(kType, convoy) {}

    void Execute() override;
    std::unique_ptr<CCommand> Clone(const CString& name) const override;
};

// Moves ships between the convoy and the spare stock: a positive amount
// into the convoy, a negative one back; never more than the other side holds.
class CChangeShipsInConvoyCommand : public CConvoyCommand
{
public:
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    bool IsValid() override;
    void Execute() override;

protected:
    explicit CChangeShipsInConvoyCommand(int type) : CConvoyCommand(type) {}
    CChangeShipsInConvoyCommand(int type, CConvoy& convoy, int amount) : CConvoyCommand(type, convoy), m_amount(amount)
    {
    }

    virtual int GetInConvoy(const CConvoy& convoy) const = 0;
    virtual int GetSpare(const CCountry& country) const = 0;
    virtual void Move(CConvoy& convoy, CCountry& country, int amount) const = 0;

private:
    int m_amount = 0;
};

class CChangeEscortsInConvoyCommand : public CChangeShipsInConvoyCommand
{
public:
    static constexpr int kType = 1186;

    CChangeEscortsInConvoyCommand() : CChangeShipsInConvoyCommand(kType) {}
    CChangeEscortsInConvoyCommand(CConvoy& convoy, int amount) : CChangeShipsInConvoyCommand(kType, convoy, amount) {}

    std::unique_ptr<CCommand> Clone(const CString& name) const override;

private:
    int GetInConvoy(const CConvoy& convoy) const override;
    int GetSpare(const CCountry& country) const override;
    void Move(CConvoy& convoy, CCountry& country, int amount) const override;
};

class CChangeTransportsInConvoyCommand : public CChangeShipsInConvoyCommand
{
public:
    static constexpr int kType = 1187;

    CChangeTransportsInConvoyCommand() : CChangeShipsInConvoyCommand(kType) {}
    CChangeTransportsInConvoyCommand(CConvoy& convoy, int amount) : CChangeShipsInConvoyCommand(kType, convoy, amount)
    {
    }

    std::unique_ptr<CCommand> Clone(const CString& name) const override;

private:
    int GetInConvoy(const CConvoy& convoy) const override;
    int GetSpare(const CCountry& country) const override;
    void Move(CConvoy& convoy, CCountry& country, int amount) const override;
};

// Chooses the goods the convoy carries: one flag per good, in goods order.
class CChangeResourcesInConvoyCommand : public CConvoyCommand
{
public:
    static constexpr int kType = 1190;

    CChangeResourcesInConvoyCommand();
    CChangeResourcesInConvoyCommand(CConvoy& convoy, const CArray<int>& flags);

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    bool IsValid() override;
    void Execute() override;
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

private:
    CArray<int> m_flags;
};

// Flips one of the country's automatic convoy switches.
class CToggleConvoyModeCommand : public CCommand
{
public:
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    bool IsValid() override;
    bool IsAllowedFrom(const CCommandSender& sender) override;
    int GetActingCountryIndex() override { return m_country.GetIndex(); }
    void Execute() override;
    bool IsSessionCommand() const override { return false; }

protected:
    explicit CToggleConvoyModeCommand(int type) : CCommand(type) {}
    CToggleConvoyModeCommand(int type, const CCountryTag& country) : CCommand(type), m_country(country) {}

    virtual void Toggle(CCountry& country) const = 0;

private:
    CCountryTag m_country;
};

class CToggleAutoSupplyConvoysCommand : public CToggleConvoyModeCommand
{
public:
    static constexpr int kType = 1329;

    CToggleAutoSupplyConvoysCommand() : CToggleConvoyModeCommand(kType) {}
    explicit CToggleAutoSupplyConvoysCommand(const CCountryTag& country) : CToggleConvoyModeCommand(kType, country) {}

    std::unique_ptr<CCommand> Clone(const CString& name) const override;

private:
    void Toggle(CCountry& country) const override;
};

class CToggleAutoResourceConvoysCommand : public CToggleConvoyModeCommand
{
public:
    static constexpr int kType = 1330;

    CToggleAutoResourceConvoysCommand() : CToggleConvoyModeCommand(kType) {}
    explicit CToggleAutoResourceConvoysCommand(const CCountryTag& country) : CToggleConvoyModeCommand(kType, country)
    {
    }

    std::unique_ptr<CCommand> Clone(const CString& name) const override;

private:
    void Toggle(CCountry& country) const override;
};

class CToggleAutoMaintainConvoysCommand : public CToggleConvoyModeCommand
{
public:
    static constexpr int kType = 1328;

    CToggleAutoMaintainConvoysCommand() : CToggleConvoyModeCommand(kType) {}
    explicit CToggleAutoMaintainConvoysCommand(const CCountryTag& country) : CToggleConvoyModeCommand(kType, country)
    {
    }

    std::unique_ptr<CCommand> Clone(const CString& name) const override;

private:
    void Toggle(CCountry& country) const override;
};
