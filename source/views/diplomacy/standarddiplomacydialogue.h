#pragma once

#include "source/views/diplomacy/proposaldialog.h"

class CString;

// The proposal dialog of every action kind but trade, licences and
// expeditionary forces: the two shields, the action's title and description
// and the recipient's chance of accepting. Agree posts the action; either
// answer, or the view being hidden or the action turning invalid, refills
// the view's action list.
class CStandadDiplomacyDialogue : public CProposalDialog
{
public:
    // Keeps its own copy of the action.
    CStandadDiplomacyDialogue(CKovIdler& idler, const CDiplomaticAction& action, CDiplomacyView& view);

    bool IsStillValid() const override { return StaysOpen(); }

private:
    void ShowChance();
};

// The text key of an acceptance score: IMPOSSIBLE at 0 and below, then
// VUNLIKELY from 1, UNLIKELY from 10, MAYBE from 20, LIKELY from 50 and
// VLIKELY from 75.
const char* GetAcceptanceChanceKey(int score);
// The recipient's chance as the player reads it; empty for an action that
// needs no answer.
CString GetAcceptanceChanceText(const CDiplomaticAction& action);
