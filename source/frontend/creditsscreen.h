#pragma once

#include <array>
#include <memory>
#include <vector>

#include "morvanelib/core/point.h"
#include "morvanelib/core/string.h"
#include "source/frontend/frontendview.h"

class CByteBuffer;
class CGui;
class CInstantTextBox;
class TTimer;

// One line of the credits; a heading is drawn bold.
struct CCreditsEntry
{
    CString text;
    bool bold = false;
};

// The credits text: one entry per line, a line of at most 126 bytes (the
// rest is cut), a first byte 0xA7 marking a heading. A final line feed
// gives one more, empty, entry.
std::vector<CCreditsEntry> ReadCreditsEntries(const CByteBuffer& content);

// The credits: 35 rows that move up the screen and are refilled from
// "interface\credits.txt" as they leave the top, over a window with a way
// back to the main menu.
class CCreditsScreen : public CFrontEndView
{
public:
    static constexpr int kRowCount = 35;
    static constexpr int kRowSpacing = 20;

    CCreditsScreen(CFrontEnd* frontEnd, CGui* gui);
    ~CCreditsScreen() override;

    // Every showing starts at the first line, with the file read again.
    void Activate() override;
    void Show() override {}
    void Hide() override;
    void Update() override;

    const CInstantTextBox* GetRow(int index) const { return m_rows[static_cast<std::size_t>(index)]; }
    CPoint<float> GetRowPosition(int index) const { return m_rowPositions[static_cast<std::size_t>(index)]; }

private:
    void OnBack();
    void Clear();
    void ReadEntries();
    void FillRows();
    // Makes row index's box show the next entry; false when none is left.
    bool TakeNextEntry(int index);
    void MoveRow(int index, float step);
    void PlaceRow(int index);

    CGui* m_gui;
    CButtonObserverGlue<CCreditsScreen> m_backGlue;
    std::unique_ptr<TTimer> m_timer;
    double m_lastTime = 0.0;
    std::vector<CCreditsEntry> m_entries;
    std::size_t m_nextEntry = 0;
    std::array<CInstantTextBox*, kRowCount> m_rows{};
    std::array<CPoint<float>, kRowCount> m_rowPositions{};
};
