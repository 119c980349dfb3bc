#pragma once

#include <vector>

#include "morvanelib/net/command.h"
#include "source/country/countrytag.h"

class CCountry;
class CProvince;

// The two ways a country becomes another's vassal. Both name the new
// vassal "from" and its overlord "to", two different real countries, and
// act for the overlord: only the machine that leads it may send them.
class CVassalCommand : public CCommand
{
public:
    // The base keys, "from" and "to".
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    bool IsAllowedFrom(const CCommandSender& sender) override;
    int GetActingCountryIndex() override { return m_to.GetIndex(); }
    bool IsSessionCommand() const override { return false; }

    const CCountryTag& GetFrom() const { return m_from; }
    const CCountryTag& GetTo() const { return m_to; }

protected:
    explicit CVassalCommand(int type) : CCommand(type) {}
    CVassalCommand(int type, const CCountryTag& from, const CCountryTag& to) : CCommand(type), m_from(from), m_to(to) {}

    // Both countries when they are two real countries of the game.
    bool FindCountries(CCountry*& from, CCountry*& to) const;

    CCountryTag m_from;
    CCountryTag m_to;
};

// Releases a country without land out of the overlord's provinces that
// hold its cores, the overlord's capital excepted.
class CCreateVassalCommand : public CVassalCommand
{
public:
    static constexpr int kType = 790;

    CCreateVassalCommand() : CVassalCommand(kType) {}
    CCreateVassalCommand(const CCountryTag& from, const CCountryTag& to) : CVassalCommand(kType, from, to) {}

    // The released country is one of the overlord's puppet candidates: it
    // owns nothing yet, and gains at least a province.
    bool IsValid() override;
    void Execute() override;
    std::unique_ptr<CCommand> Clone(const CString& name) const override;
};

// Returns a government in exile: its provinces that the liberator's side
// controls go back to it, and outside the liberator's faction it becomes
// the liberator's vassal. Every player is told.
class CLiberateCountryCommand : public CVassalCommand
{
public:
    static constexpr int kType = 1381;

    CLiberateCountryCommand() : CVassalCommand(kType) {}
    CLiberateCountryCommand(const CCountryTag& from, const CCountryTag& to) : CVassalCommand(kType, from, to) {}

    // The liberated country is one the liberator may liberate.
    bool IsValid() override;
    void Execute() override;
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

private:
    void Announce(const CCountry& from) const;
};

// The vassal takes the overlord's side: a vassal relation from today, the
// overlord's place on the alignment map, better relations, the overlord's
// government where it suits a new country, a new cabinet and the
// overlord's faction.
void BecomeVassal(CCountry& overlord, CCountry& vassal);

// The candidate's cores that the holder owns and controls, in the order of
// its core list.
std::vector<CProvince*> CollectHeldCores(const CCountry& candidate, const CCountryTag& holder);
// The exile's provinces that the liberator's faction controls; a country
// outside any faction counts only controllers outside any faction.
int CountLiberatedProvinces(const CCountry& exile, const CCountry& liberator);
// A government in exile with land, at peace with the liberator, whose
// capital the liberator controls.
bool IsLiberationCandidate(const CCountry& liberator, const CCountry& exile);
