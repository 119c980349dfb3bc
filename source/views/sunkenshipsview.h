#pragma once

#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/standardlistboxitem.h"
#include "source/app/updateable.h"
#include "source/game/ref.h"

class CFixedWindow;
class CSubUnit;
class TInGameViewOwner;

// The ships one ship has sunk, in the order of the game's sunk-ship list,
// as they were when the view opened.
class CSunkenShipsView : public CUpdateable
{
public:
    CSunkenShipsView(TInGameViewOwner& owner, CSubUnit& sinker);
    ~CSunkenShipsView() override;
    CSunkenShipsView(const CSunkenShipsView&) = delete;
    CSunkenShipsView& operator=(const CSunkenShipsView&) = delete;

    // False once closed or once the sinker is gone.
    bool Update() override;
    void OnClose() { m_closed = true; }
    CFixedWindow* GetWindow() const { return m_window; }

private:
    CButtonObserverGlue<CSunkenShipsView> m_closeGlue;
    bool m_closed = false;
    CRef m_sinker;
    CFixedWindow* m_window = nullptr;
};

// One sunk ship: its name, counter, the flag of the country that owned it
// and its model, filled once.
class CSunkenShipEntry : public CStandardlistboxItem
{
public:
    CSunkenShipEntry(TInGameViewOwner& owner, const CSubUnit& ship);
};
