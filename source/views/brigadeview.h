#pragma once

#include <utility>
#include <vector>

#include "morvanelib/core/string.h"
#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/standardlistboxitem.h"
#include "source/app/updateable.h"
#include "source/game/ref.h"

class CFixedWindow;
class CSubUnit;
class CUnitAdjuster;
class TInGameViewOwner;

// A label and its value, one row of a brigade view.
using CBrigadeRowText = std::pair<CString, CString>;

// One sub-unit in full: its model, an editable name and its statistics,
// adjusters and equipment as they were when the view opened. A ship's view
// opens the list of the ships it sank. The edited name is sent when the
// view closes.
class CBrigadeView : public CUpdateable
{
public:
    CBrigadeView(TInGameViewOwner& owner, CSubUnit& subUnit);
    ~CBrigadeView() override;
    CBrigadeView(const CBrigadeView&) = delete;
    CBrigadeView& operator=(const CBrigadeView&) = delete;

    // False once closed or once the sub-unit is gone; closing sends the
    // rename and frees the sub-unit's slot among the open views.
    bool Update() override;
    void OnClose() { m_closed = true; }
    void OnSunkShips();
    CFixedWindow* GetWindow() const { return m_window; }

    // The rows of an adjuster's non-zero values, each labelled with the
    // prefix.
    static void AddAdjusterRows(std::vector<CBrigadeRowText>& rows, const CString& prefix,
                                const CUnitAdjuster& adjuster);
    // Every row of the sub-unit's list, in order.
    static std::vector<CBrigadeRowText> MakeRows(const CSubUnit& subUnit);
    // The model in brackets and colour, or the type's name without a model.
    static CString MakeModelLabel(const CSubUnit& subUnit);

private:
    void SetUpNameBox(const CSubUnit& subUnit) const;
    void Finish();
    bool HasSunkShips(const CSubUnit& subUnit) const;

    CButtonObserverGlue<CBrigadeView> m_closeGlue;
    CButtonObserverGlue<CBrigadeView> m_sunkGlue;
    bool m_closed = false;
    CRef m_subUnit;
    CFixedWindow* m_window = nullptr;
    TInGameViewOwner* m_owner;
};

// A label and value row of a brigade view.
class CBrigadeStatsEntry : public CStandardlistboxItem
{
public:
    CBrigadeStatsEntry(TInGameViewOwner& owner, const CString& label, const CString& value);
};

// Opens the sub-unit's view unless one is open for it; false then.
bool OpenBrigadeView(TInGameViewOwner& owner, CSubUnit& subUnit);
