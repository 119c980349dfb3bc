#pragma once

class CCountryTag;

// Stand-in until the application's idlers come: the idler that runs the
// current screen.
class CKovIdler
{
public:
    virtual ~CKovIdler() = default;

    // The player's country, reported by the in-game idler only.
    virtual const CCountryTag* GetPlayerCountry() const { return nullptr; }
};
