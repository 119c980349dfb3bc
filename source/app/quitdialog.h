#pragma once

#include "morvanelib/core/string.h"
#include "source/app/kovdialog.h"

class CInGameIdler;

// Asks whether the player leaves the program ("QUIT") or gives up the game
// ("RESIGN"); agreeing only sets the idler's request, which its next frame
// acts on.
class CQuitDialog : public CKovDialog
{
public:
    static constexpr const char* kQuit = "QUIT";
    static constexpr const char* kResign = "RESIGN";

    CQuitDialog(CInGameIdler& idler, const CString& kind);

    // Only the exact "RESIGN" ends the game; any other kind quits.
    void OnAgree() override;

private:
    CInGameIdler& m_idler;
    CString m_kind;
};
