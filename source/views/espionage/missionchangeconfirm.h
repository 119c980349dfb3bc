#pragma once

#include <memory>

#include "source/app/kovdialog.h"

class CChangeSpyMission;
class CCountryTag;

// Asks before the player's spies in another country change their mission.
// Agreeing posts the prepared change when the delay since the last change
// still allows it; declining, or a newer choice withdrawing the dialog,
// drops it.
class CMissionChangeConfirm : public CKovDialog
{
public:
    CMissionChangeConfirm(CKovIdler& owner, const CCountryTag& target, std::unique_ptr<CChangeSpyMission> command);
    ~CMissionChangeConfirm() override;

    void OnAgree() override;
    // Drops the prepared change and closes at the idler's next update.
    void Withdraw();
    // Expires with the dialog.
    std::weak_ptr<CMissionChangeConfirm*> GetHandle() const { return m_handle; }
    const CChangeSpyMission* GetCommand() const { return m_command.get(); }

private:
    std::unique_ptr<CChangeSpyMission> m_command;
    std::shared_ptr<CMissionChangeConfirm*> m_handle;
};
