#pragma once

#include "morvanelib/gui/observerglue.h"
#include "source/game/ref.h"
#include "source/views/childwindow.h"

class CConvoy;

// The details of one convoy of the player: its route, its ships and the
// goods it carries. Every change goes out as a command; the window shows its
// effect on the next refresh. The convoy is kept by its id, since it may go
// at any time: the window then hides, and its buttons post nothing.
class CConvoyDetails : public CChildWindow
{
public:
    CConvoyDetails(TInGameViewOwner& owner, const CString& windowType);

    // The goods boxes take the convoy's goods.
    void Show() override;
    void Refresh();

    void SetConvoy(CConvoy& convoy);

    void OnCancel();
    void OnEscortsPlus() { PostShips(true, 1); }
    void OnEscortsMinus() { PostShips(true, -1); }
    void OnTransportsPlus() { PostShips(false, 1); }
    void OnTransportsMinus() { PostShips(false, -1); }
    void OnGoodsChanged();

private:
    void BindWidgets(CFixedWindow& window) override;
    CConvoy* ResolveConvoy();
    void PostShips(bool escorts, int amount);
    void RefreshFigures(const CConvoy& convoy);
    void RefreshButtons(const CConvoy& convoy);
    void RefreshGoods(const CConvoy& convoy);
    void SetText(const char* name, const CString& text) const;
    void SetEnabled(const char* name, bool enabled) const;

    CRef m_convoy;
    bool m_gone = false;
    CButtonObserverGlue<CConvoyDetails> m_closeGlue;
    CButtonObserverGlue<CConvoyDetails> m_cancelGlue;
    CButtonObserverGlue<CConvoyDetails> m_escortsPlusGlue;
    CButtonObserverGlue<CConvoyDetails> m_escortsMinusGlue;
    CButtonObserverGlue<CConvoyDetails> m_transportsPlusGlue;
    CButtonObserverGlue<CConvoyDetails> m_transportsMinusGlue;
    CCheckBoxObserverGlue<CConvoyDetails> m_goodsGlue;
};
