#pragma once

#include "morvanelib/core/array.h"
#include "morvanelib/tokens/persistent.h"

// The options of a game that every machine plays by, saved with the game.
class CGamePlaySettings : public CPersistent
{
public:
    static constexpr int kEasiest = 0;
    static constexpr int kHardest = 4;

    // "setgameplayoptions" = { difficulty [cheats] }: the cheats' 1 only
    // while allowed.
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    // The options of a list, first the difficulty, then whether cheats are
    // allowed in multiplayer (not when missing); an empty list changes
    // nothing.
    void SetOptions(const CArray<int>& options);
    int GetDifficulty() const { return m_difficulty; }
    // A difficulty out of range is ignored.
    void SetDifficulty(int difficulty);
    // The host lets the console's cheats run in a multiplayer game.
    bool AreCheatsAllowed() const { return m_cheats; }
    // The list that sets these options, for the host's command.
    CArray<int> GetOptions() const;

private:
    int m_difficulty = 2;
    bool m_cheats = false;
};
