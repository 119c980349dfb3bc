#pragma once

#include <vector>

class CCommand;
class CCountryTag;
class CKovGui;
class CSelectable;

// What the unit boxes and the leader assignment panel ask of the in-game
// screen: its GUI, its session, its map selection and the
// player's country. The in-game idler answers it; tests record it.
class TUnitPanelOwner
{
public:
    virtual ~TUnitPanelOwner() = default;

    virtual CKovGui* GetViewGui() const = 0;
    // The session takes the command; without one it is dropped.
    virtual void PostViewCommand(CCommand* command) = 0;
    virtual int GetSelectionCount() const = 0;
    // The objects selected now, in order.
    virtual std::vector<CSelectable*> GetSelectedObjects() const = 0;
    // Deselected at the next frame when still selected.
    virtual void QueueDeselect(CSelectable* object) = 0;
    // The country this machine plays.
    virtual const CCountryTag& GetPlayerTag() const = 0;
};
