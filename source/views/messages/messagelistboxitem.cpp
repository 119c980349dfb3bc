/*
 * Breaks a game message into display lines and keeps a copy of the message with each line's row,
 * so that any line leads back to its message. AddMessageLogLines measures with a throwaway row,
 * appends one row per wrapped line, attaches the caller's observer to the row's button and then
 * settles the scroll position. FindMessageLogRow goes the other way, from a button to the row that
 * holds it.
 */
#include "source/views/messages/messagelistboxitem.h"

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/fontmeasure.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/scrollbar.h"
#include "morvanelib/gui/textlayout.h"
#include "source/app/kovgui.h"
#include "source/app/message.h"

namespace
{

constexpr int kLineMargin = 10;
constexpr int kLayoutHeight = 2000;

CButton* FindLogButton(const CStandardlistboxItem& row)
{
    return row.GetWindow() != nullptr ? dynamic_cast<CButton*>(row.GetWindow()->FindChild("messagelogbutton"))
                                      : nullptr;
}

// The text as the font of the row's button breaks it inside a row, which is
// as wide as the list.
std::vector<CString> WrapLogText(CKovGui& gui, const CString& text)
{
    // This row never enters the list; it exists to supply the font and width that the real rows
    // will have.
    const CStandardlistboxItem measuring(&gui, nullptr, CMessageListboxItem::kRowType);
    const CButton* button = FindLogButton(measuring);
    // With nothing to measure by, the text is split only at its own line breaks.
    if (button == nullptr || button->GetFont() == nullptr)
        return text.Split('\n');
    const CFontMeasure measure(*button->GetFont());
    CTextLayout layout(gui.GetClipboard(), &measure);
    layout.SetArea(measuring.GetSize().x - kLineMargin, kLayoutHeight);
    layout.SetText(text);
    return layout.GetWrappedText().Split('\n');
}

} // namespace

CMessageListboxItem::CMessageListboxItem(CKovGui& gui, const CMessage& message, const CString& line)
    : CStandardlistboxItem(&gui, nullptr, kRowType), m_message(message.Clone())
{
    if (CButton* button = GetButton())
        button->SetText(line, button->GetFont());
}

CMessageListboxItem::~CMessageListboxItem() = default;

CButton* CMessageListboxItem::GetButton() const
{
    return FindLogButton(*this);
}

void AddMessageLogLines(CGuiListbox& list, const CMessage& message, CKovGui& gui, CButtonObserver& observer)
{
    for (const CString& line : WrapLogText(gui, message.GetText())) {
        auto* row = new CMessageListboxItem(gui, message, line);
        if (CButton* button = row->GetButton())
            button->AddObserver(&observer);
        CScrollbar* scrollbar = list.GetScrollbar();
        // Read before AddItem so the reader's place can be put back; -1 stands for a list without
        // a scrollbar.
        const float saved = scrollbar != nullptr ? scrollbar->GetValue() : -1.0f;
        list.AddItem(row, true);
        const int rows = list.GetRowCount();
        // With 10 visible rows and 21 rows after the add, a saved value of 3 gives 13 < 20 and is
        // restored, while 10 gives 20 < 20, which is false, so the list follows its end.
        if (scrollbar != nullptr && saved > -1.0f && static_cast<int>(saved) + list.GetVisibleRows() < rows - 1)
            scrollbar->SetValue(saved, true);
        else
            list.ScrollToEnd();
    }
}

CMessageListboxItem* FindMessageLogRow(const CGuiListbox& list, const CButton* button)
{
    for (const auto* node = list.GetRows().GetHead(); node; node = node->next) {
        auto* row = dynamic_cast<CMessageListboxItem*>(node->value);
        if (row != nullptr && row->GetButton() == button)
            return row;
    }
    return nullptr;
}
