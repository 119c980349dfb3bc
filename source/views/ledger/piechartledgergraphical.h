#pragma once

#include <vector>

#include "morvanelib/gui/guiobject.h"
#include "source/views/ledger/piechartledgeritem.h"

class CGraphics;
class CInstantTextBox;
class CKovDialogGui;
class CKovGui;
class CLineStrip;
class CPieChart;
class TStatisticsLedger;
struct CPieOffsets;

// A pie of the ledger: the chart of the slices, a heading, and a legend line
// with a coloured swatch per slice; without slices the window
// "no_pie_data_window" in place of the legend. It draws nothing itself but
// places the scene's chart and strokes and the GUI's text boxes by the
// layout's "pie_*" entries. The slices are read only while it is built.
class CPieChartLedgerGraphical : public CGuiObject
{
public:
    static constexpr float kSwatchWidth = 10.0f;

    // The heading is shown at once; the chart, the legend and the swatches
    // with the first Show.
    CPieChartLedgerGraphical(const CPieChartLedgerItems& slices, CKovGui* gui, CGraphics* graphics, int radiusX,
                             int radiusY, int x, int y, TStatisticsLedger* owner);
    ~CPieChartLedgerGraphical() override;

    void SetTitle(CString title);

    void HandleInput(CInputEvent&, CCursorDevice*) override {}
    void Update(CCursorDevice*) override {}
    // Final: the scene's objects go at once, the widgets with the GUI's
    // next update.
    void Release() override;
    // Brings the legend and the swatches over what came before, then the
    // owner's controls over them.
    void Show() override;
    // The heading stays.
    void Hide() override;
    const char* GetKind() const override { return "piechartledger"; }

    CPieChart* GetPie() const { return m_pie; }
    CInstantTextBox* GetHeading() const { return m_heading; }
    const std::vector<CInstantTextBox*>& GetLegendTexts() const { return m_legendTexts; }
    const std::vector<CLineStrip*>& GetSwatches() const { return m_swatches; }
    CKovDialogGui* GetNoDataWindow() const { return m_noDataWindow; }
    const CString& GetTitle() const { return m_title; }

private:
    // The slice's text and swatch from the line's origin; the line's height.
    int AddLegendLine(const CPieChartLedgerItem& slice, const CPieOffsets& offsets, CPoint<int> origin);
    void RemoveSwatches();

    CKovGui* m_kovGui;
    CGraphics* m_graphics;
    int m_radiusX;
    int m_radiusY;
    int m_x;
    int m_y;
    TStatisticsLedger* m_owner;
    CPieChart* m_pie = nullptr;
    CInstantTextBox* m_heading = nullptr;
    std::vector<CInstantTextBox*> m_legendTexts;
    std::vector<CLineStrip*> m_swatches;
    CKovDialogGui* m_noDataWindow = nullptr;
    CString m_title;
};
