/*
 * Breaks a chat text into the lines that a row's text box can show and adds one listbox row for
 * each. The measuring uses the row type's own description, so the breaks are known before a row is
 * made.
 */
#include "source/frontend/chatlogrows.h"

#include <vector>

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/fontlookup.h"
#include "morvanelib/gui/fontmeasure.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/gui/instanttextboxtype.h"
#include "morvanelib/gui/standardlistboxitem.h"
#include "morvanelib/gui/textlayout.h"
#include "morvanelib/gui/windowtype.h"

namespace
{

const char* const kRowText = "messagelogtext";

std::vector<CString> WrapChatText(CGui& gui, const CString& rowType, const CString& text)
{
    constexpr int kMargin = 10;
    constexpr int kHeightLimit = 2000;
    const auto* row = dynamic_cast<const CWindowType*>(gui.FindType(rowType));
    const auto* box = row ? dynamic_cast<const CInstantTextBoxType*>(row->FindChildType(kRowText)) : nullptr;
    // Without the row type or its text box there is nothing to measure with, so the text stays in
    // one piece.
    if (box == nullptr)
        return {text};
    const CFontMeasure font(FindFontOrFallback(gui.GetGraphics(), box->GetFontName()));
    CTextLayout layout(gui.GetClipboard(), &font);
    // The margin comes off the box's width: a box 300 wide wraps at 290.
    layout.SetArea(box->GetMaxWidth() - kMargin, kHeightLimit);
    layout.SetText(text);
    return layout.GetWrappedText().Split('\n');
}

} // namespace

void AppendChatLogRows(CGui& gui, CGuiListbox& log, const CString& rowType, const CString& text)
{
    for (const CString& piece : WrapChatText(gui, rowType, text)) {
        auto* row = new CStandardlistboxItem(&gui, nullptr, rowType);
        // A row without a window or text box is still added, but with no text set.
        if (CInstantTextBox* box = row->GetWindow() ? row->GetWindow()->GetInstantTextBox(kRowText) : nullptr)
            box->SetText(piece);
        log.AddItem(row, true);
    }
}
