#pragma once

class CCountryTag;
class CDiplomaticAction;

// The score in percent of a proposal from the AI scripts' global Lua
// function of the name, given the AI object and the three countries (and,
// for the kinds whose terms the script reads, the action). The recipient
// picks the Lua state and the first choice of AI object. A Lua error is
// reported and scores 0, so does a result that is no number; a number is
// cut toward zero.
int CallDiploScore(const CCountryTag& recipient, const char* function, const CCountryTag& first,
                   const CCountryTag& second, const CCountryTag& third, const CDiplomaticAction* action = nullptr);

// The action's acceptance score for a screen of this machine alone. A script
// that draws from the AI's or the game's generator would move what every
// machine shares: the draws are undone and the score is 0, logged once.
int GetLocalAcceptanceScore(const CDiplomaticAction& action);
