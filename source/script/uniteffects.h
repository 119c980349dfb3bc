#pragma once

#include "source/script/effect.h"

class CLeader;

// "kill_leader": a leader in the active service of the scope's own country
// leaves it, and the unit he commands; any other leader is left alone.
class CKillLeaderEffect final : public CIntEffect
{
public:
    void Execute(CEventScope& scope, int argument) override;
    CString GetDescription(CEventScope& scope, const CString& prefix, int index) override;
    const char* GetClassName() const override { return "CKillLeaderEffect"; }

private:
    // The leader of the id when he serves the scope's country.
    CLeader* FindServing(const CEventScope& scope) const;
};
