#pragma once

#include "source/app/kovidler.h"
#include "source/country/countrytag.h"

// Reports one country as the player's, as the in-game idler does.
class CPlayerIdler : public CKovIdler
{
public:
    explicit CPlayerIdler(const CCountryTag& player) : m_player(player) {}
    const CCountryTag* GetPlayerCountry() const override { return &m_player; }

private:
    CCountryTag m_player;
};
