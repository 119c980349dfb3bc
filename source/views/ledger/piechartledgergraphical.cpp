/*
 * Assembles one ledger pie from parts that the scene and the GUI draw. The constructor makes the
 * chart, the heading and a text and swatch per slice, stacking the legend downward by adding up
 * the heights of the text boxes. Show and Hide then switch visibility, with Show also settling
 * what lies on top. Release gives the parts back and clears the pointers and lists to them, so
 * that later calls, the destructor's included, find nothing left to release. Scene parts go back
 * through m_graphics, GUI parts through their own release calls.
 */
#include "source/views/ledger/piechartledgergraphical.h"

#include <optional>

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/linestrip.h"
#include "morvanelib/graphics/piechart.h"
#include "morvanelib/gui/instanttextbox.h"
#include "source/app/kovdialoggui.h"
#include "source/app/kovgui.h"
#include "source/views/ledger/graphicaltableledger.h"
#include "source/views/ledger/statisticsledgerowner.h"

namespace
{

// Where the layout gives no offset: from the pie's point, and from each
// legend line's origin.
constexpr CPoint<int> kDefaultHeadingOffset{-70, -170};
constexpr CPoint<int> kDefaultTextOffset{30, -140};
constexpr int kDefaultSwatchStart = 10;
constexpr int kDefaultSwatchEnd = 15;
constexpr int kDefaultSwatchY = -132;

} // namespace

// The layout's four offsets, each missing one left empty.
struct CPieOffsets
{
    explicit CPieOffsets(const CGui& gui)
        : heading(FindLedgerPosition(gui, "pie_header_offset")), text(FindLedgerPosition(gui, "pie_text_offset")),
          swatchStart(FindLedgerPosition(gui, "pie_line_offset")),
          swatchEnd(FindLedgerPosition(gui, "pie_line_offset_two"))
    {
    }

    std::optional<CPoint<int>> heading;
    std::optional<CPoint<int>> text;
    std::optional<CPoint<int>> swatchStart;
    std::optional<CPoint<int>> swatchEnd;
};

CPieChartLedgerGraphical::CPieChartLedgerGraphical(const CPieChartLedgerItems& slices, CKovGui* gui,
                                                   CGraphics* graphics, int radiusX, int radiusY, int x, int y,
                                                   TStatisticsLedger* owner)
    : CGuiObject(CString(), gui), m_kovGui(gui), m_graphics(graphics), m_radiusX(radiusX), m_radiusY(radiusY), m_x(x),
      m_y(y), m_owner(owner)
{
    m_pie = m_graphics->CreatePieChartObject(nullptr);
    m_pie->SetRadius(m_radiusX, m_radiusY);
    // The chart hangs its height radius below its point.
    m_pie->SetLocalPosition({m_x, m_y + m_radiusY});
    // Looked up once and handed to each legend line, so the layout is not searched again per
    // slice.
    const CPieOffsets offsets(*gui);
    m_heading = gui->CreateInstantTextBox(CString("pie_heading"));
    if (m_heading != nullptr) {
        const CPoint<int> offset = offsets.heading.value_or(kDefaultHeadingOffset);
        PlaceLedgerText(*m_heading, *gui, {m_x + offset.x, m_y + offset.y});
        m_heading->Show();
        m_heading->AttachTextToRoot();
    }
    std::vector<CPieChart::CSegment> segments;
    // Sum of the line heights so far. With text boxes 20 high, the lines start at m_y, m_y + 20
    // and m_y + 40, at the pie's left edge m_x - m_radiusX.
    int offsetY = 0;
    for (const CPieChartLedgerItem& slice : slices) {
        segments.push_back({slice.GetPercentage(), slice.GetColor()});
        offsetY += AddLegendLine(slice, offsets, {m_x - m_radiusX, m_y + offsetY});
    }
    // Without slices the loop made no legend, and the window stands at the pie's own point. With
    // slices m_noDataWindow stays null, which Show, Hide and Release test for.
    if (slices.empty()) {
        m_noDataWindow = gui->CreateDialogWindow(CString("no_pie_data_window"));
        if (m_noDataWindow != nullptr)
            m_noDataWindow->SetPosition({m_x, m_y});
    }
    m_pie->SetSegments(std::move(segments));
    // Registered last, when the parts that Show and Hide work on are in place.
    gui->AddObject(this);
}

// After Release both lists are empty and this has nothing to do. Otherwise texts already released
// elsewhere are passed over, so none is released twice.
CPieChartLedgerGraphical::~CPieChartLedgerGraphical()
{
    for (CInstantTextBox* text : m_legendTexts) {
        if (!text->IsReleased())
            text->Release();
    }
    RemoveSwatches();
}

// The swatch's y comes from the second line offset alone: the first gives
// only its start's x.
int CPieChartLedgerGraphical::AddLegendLine(const CPieChartLedgerItem& slice, const CPieOffsets& offsets,
                                            CPoint<int> origin)
{
    // Stays 0 when the text box cannot be made: the swatch is still added, and the next line then
    // starts at the same origin.
    int height = 0;
    if (CInstantTextBox* text = m_kovGui->CreateInstantTextBox(CString("pie_text"))) {
        text->SetText(slice.GetLabel());
        const CPoint<int> offset = offsets.text.value_or(kDefaultTextOffset);
        PlaceLedgerText(*text, *m_kovGui, {origin.x + offset.x, origin.y + offset.y});
        text->Show();
        text->AttachTextToRoot();
        m_legendTexts.push_back(text);
        height = text->GetMaxHeight();
    }
    auto* swatch = new CLineStrip(m_graphics->GetScreenSize(), *m_graphics);
    m_graphics->Add2dObject(swatch, nullptr);
    // With the default offsets and an origin of (300, 200) the stroke runs from (310, 68) to (315,
    // 68). Being 5 long and kSwatchWidth wide, it looks like a small block rather than a line.
    const int swatchY = origin.y + (offsets.swatchEnd ? offsets.swatchEnd->y : kDefaultSwatchY);
    swatch->AddPoint(origin.x + (offsets.swatchStart ? offsets.swatchStart->x : kDefaultSwatchStart), swatchY);
    swatch->AddPoint(origin.x + (offsets.swatchEnd ? offsets.swatchEnd->x : kDefaultSwatchEnd), swatchY);
    swatch->SetColor(slice.GetColor(), 0);
    // The swatch waits for Show, while the text above is shown as soon as it is placed.
    swatch->Hide();
    swatch->SetLineWidth(kSwatchWidth);
    m_swatches.push_back(swatch);
    return height;
}

// The title is kept even without a heading box, so GetTitle still answers.
void CPieChartLedgerGraphical::SetTitle(CString title)
{
    m_title = std::move(title);
    if (m_heading != nullptr)
        m_heading->SetText(m_title);
}

void CPieChartLedgerGraphical::Show()
{
    SetVisibleFlag(true);
    if (m_pie != nullptr)
        m_pie->Show();
    if (m_noDataWindow != nullptr)
        m_noDataWindow->Show();
    // The order of these steps decides what lies on top. Raising the owner's buttons before the
    // texts and swatches are attached again would leave the buttons underneath them.
    for (CInstantTextBox* text : m_legendTexts) {
        text->Show();
        text->AttachTextToRoot();
    }
    for (CLineStrip* swatch : m_swatches) {
        swatch->Show();
        m_graphics->Add2dObject(swatch, nullptr);
    }
    if (m_owner != nullptr)
        m_owner->RaiseControls();
}

void CPieChartLedgerGraphical::Hide()
{
    SetVisibleFlag(false);
    if (m_pie != nullptr)
        m_pie->Hide();
    if (m_noDataWindow != nullptr)
        m_noDataWindow->Hide();
    for (CInstantTextBox* text : m_legendTexts)
        text->Hide();
    for (CLineStrip* swatch : m_swatches)
        swatch->Hide();
}

void CPieChartLedgerGraphical::Release()
{
    CGuiObject::Release();
    if (m_pie != nullptr)
        m_graphics->Remove2dObject(m_pie, false);
    // Show, Hide and a second Release test for null and so skip the chart from here on.
    m_pie = nullptr;
    for (CInstantTextBox* text : m_legendTexts) {
        if (!text->IsReleased())
            text->Release();
    }
    m_legendTexts.clear();
    RemoveSwatches();
    if (m_heading != nullptr && !m_heading->IsReleased())
        m_heading->Release();
    m_heading = nullptr;
    if (m_noDataWindow != nullptr)
        m_noDataWindow->ReleaseWindow();
    m_noDataWindow = nullptr;
}

void CPieChartLedgerGraphical::RemoveSwatches()
{
    for (CLineStrip* swatch : m_swatches)
        m_graphics->Remove2dObject(swatch, false);
    m_swatches.clear();
}
