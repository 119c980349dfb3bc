#pragma once

#include <vector>

class CAirOrder;
class CCommand;
class CKovGui;
class CUnit;

// What the order dialogs ask of the in-game screen: its GUI, its session,
// the units of its map selection and its map modes. The in-game idler
// answers it; tests record it.
class TOrdersViewOwner
{
public:
    virtual ~TOrdersViewOwner() = default;

    virtual CKovGui* GetViewGui() const = 0;
    // The session takes the command; without one it is dropped.
    virtual void PostViewCommand(CCommand* command) = 0;
    // The units of the map selection that this machine may order, in the
    // selection's order.
    virtual std::vector<CUnit*> GetSelectedOrderUnits() const = 0;
    virtual void PushMapMode() = 0;
    // Back to the map mode pushed last.
    virtual void PopMapMode() = 0;
    // The air-range map mode.
    virtual void ShowMapMode14() = 0;
    // The map coloured for the mission's range and targets.
    virtual void ShowAirOrderRange(const CUnit& unit, const CAirOrder& mission) = 0;
};
