#pragma once

#include "morvanelib/core/array.h"
#include "morvanelib/tokens/persistent.h"

// The options of a game that every machine plays by, saved with the game.
class CGamePlaySettings : public CPersistent
{
public:
    static constexpr int kEasiest = 0;
    static constexpr int kHardest = 4;

    // "setgameplayoptions" = { difficulty }
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    // The options of a list, first the difficulty; an empty list changes
    // nothing.
    void SetOptions(const CArray<int>& options);
    int GetDifficulty() const { return m_difficulty; }
    // A difficulty out of range is ignored.
    void SetDifficulty(int difficulty);

private:
    int m_difficulty = 2;
};
