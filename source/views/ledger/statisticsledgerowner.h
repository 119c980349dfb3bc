#pragma once

#include "morvanelib/core/string.h"

class CTableLedgerItem;

// What the ledger's table and pie widgets ask of the window that owns them.
class TStatisticsLedger
{
public:
    virtual ~TStatisticsLedger() = default;
    // A press on a row, with a copy of the row's first cell.
    virtual void OnRowClicked(CTableLedgerItem cell) = 0;
    // Brings the page buttons and tabs back over the page's widgets.
    virtual void RaiseControls() = 0;
    virtual CString GetText() const = 0;
    // The page shown, whose sort the widgets remember.
    virtual int GetPage() const = 0;
};
