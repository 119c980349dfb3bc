/*
 * Builds the popup window of one game message and places it on the screen. The constructor chooses
 * the path by the layout of the message's type: BuildPopup stacks the header, text lines and
 * combat boxes and sizes the window to them, while BuildBody fills the election window with its
 * chart and minister lists. Both attach the settings observers first, then place and set up the
 * buttons, and call Place last, as it needs the final window size. Afterwards the dialog only
 * answers button events, requests for the type's settings and tooltip lookups.
 */
#include "source/views/messages/messagedialog.h"

#include <algorithm>

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/piechart.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/spritebutton.h"
#include "morvanelib/gui/textbox.h"
#include "morvanelib/text/textdatabase.h"
#include "source/app/kovdialoggui.h"
#include "source/app/kovgui.h"
#include "source/app/kovidler.h"
#include "source/app/message.h"
#include "source/app/messagehandler.h"
#include "source/app/messagetype.h"
#include "source/config/settings.h"
#include "source/economy/governmentposition.h"
#include "source/economy/ideology.h"
#include "source/economy/ideologydata.h"
#include "source/frontend/shortcutshields.h"
#include "source/views/ministeritem.h"
#include "source/views/widgetstate.h"

namespace
{

// The order is the text order: the first box takes the text with the suffix _1, the last the one
// with _6.
const char* const kLines[] = {"Line1", "Line2", "Line3", "Line4", "Line5", "Line6"};
const char* const kButtons[] = {"CenterOK", "AgreeButton", "DeclineButton"};
// The values of these variables go as they stand into the combat boxes.
const char* const kCombatBoxes[][2] = {
    {"ATTDETAIL", "Line_left_1"}, {"DEFDETAIL", "Line_right_1"}, {"ATTTOTAL", "Line_left_2"}, {"DEFTOTAL", "Line_right_2"}};
// Below the screen's top bar.
constexpr int kTopMargin = 40;
constexpr int kCascadeStep = 10;
// The election layout's buttons sit this much lower.
constexpr int kElectionButtonDrop = 17;

int TextHeight(const CTextBox& box)
{
    return box.GetSize().y;
}

} // namespace

CString MakeMessageWhite(const CString& text, bool everyCode)
{
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // escape.
    const CString blue("\xA7" "b");
    const CString white("\xA7" "W");
    CString result = text;
    // The condition does all the work. Without everyCode it calls Replace once; with it the calls
    // go on until Replace reports nothing replaced, which comes because the new code does not
    // contain the old one.
    while (result.Replace(blue, white) && everyCode) {
    }
    return result;
}

std::vector<int> MakeElectionWeights(const std::vector<int>& votes)
{
    std::vector<int> weights;
    // The first entry is skipped, so weight i belongs to vote i + 1. The minimum of 1.000 gives
    // even an ideology without votes a share: votes of 0, 400 and 3000 become the weights 1 and 3.
    for (size_t index = 1; index < votes.size(); ++index)
        weights.push_back(CFixedPoint::FromRawSaturated(std::max(votes[index], 1000)).GetRounded());
    return weights;
}

CMessageDialog::CMessageDialog(CKovIdler& owner, std::unique_ptr<CMessage> message, const CString& windowTypeName)
    : CKovDialog(owner, windowTypeName), m_message(std::move(message)),
      m_callbackGlue(this, &CMessageDialog::OnCallbackButton),
      m_settingsGlue(this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                     &CMessageDialog::OpenMessageSettings),
      m_windowTypeName(windowTypeName)
{
    // The building methods use the window and the type without checking them again, so they must
    // not run without both.
    if (GetWindow() == nullptr || m_message->GetType() == nullptr)
        return;
    const int layout = m_message->GetType()->GetPopupLayout();
    if (layout == CMessageType::kDefaultPopupLayout)
        BuildPopup();
    else if (layout == CMessageType::kElectionPopupLayout)
        BuildBody();
}

CMessageDialog::~CMessageDialog() = default;

CTextLine CMessageDialog::GetTooltip(const CGuiObject* widget) const
{
    // The chart is asked first; the minister rows are tried only when it has no text for the
    // widget.
    CTextLine line = GetOwner().GetChartTooltip(widget, *m_message, GetWindow());
    if (line.text.IsEmpty() && GetWindow() != nullptr)
        line = GetMinisterRowTooltip(*GetWindow(), widget);
    return line;
}

void CMessageDialog::OnCallbackButton()
{
    m_message->SetState(0);
    // A true result from Invoke keeps the dialog open.
    if (!m_message->Invoke())
        MarkFinished();
}

void CMessageDialog::OpenMessageSettings(CButton*)
{
    if (CMessageType* type = m_message->GetType())
        GetOwner().OpenMessageSettingWindow(*type);
}

bool CMessageDialog::Require(const void* widget, const char* name) const
{
    return RequireWidget(widget, m_windowTypeName, name);
}

CString CMessageDialog::RenderText(const CString& suffix) const
{
    const CString key = m_message->GetType()->GetName() + suffix;
    const CTextEntry* entry = GetTextDatabase()->FindEntry(key);
    // A type need not have a text for each suffix. The empty result makes LayOutLines pass over
    // that line, so it takes no space.
    if (entry == nullptr || !entry->HasVariants())
        return {};
    return m_message->MakeText(suffix).GetString(GetSettings()->GetGuiBlock());
}

void CMessageDialog::BindSettings()
{
    CKovDialogGui& window = *GetWindow();
    if (CButton* background = window.GetBackground())
        background->AddObserver(&m_settingsGlue);
    for (const char* name : kButtons) {
        if (TButton* button = window.GetButton(name))
            button->AddObserver(&m_settingsGlue);
    }
}

void CMessageDialog::BuildPopup()
{
    CKovDialogGui& window = *GetWindow();
    BindSettings();
    for (const CMessageVariable& variable : m_message->GetVariables()) {
        for (const auto& [name, box] : kCombatBoxes) {
            // Stays null for other variables and for windows without combat boxes, so neither
            // needs a case of its own.
            CTextBox* found = variable.name == name ? window.GetTextBox(box) : nullptr;
            if (found != nullptr)
                found->SetText(MakeMessageWhite(variable.value, false));
        }
    }
    CTextBox* header = window.GetTextBox("Header");
    if (Require(header, "Header"))
        header->SetText(MakeMessageWhite(RenderText("_HEADER"), false));
    // The texts must be in place before the layout below, which measures the boxes and skips empty
    // ones.
    for (int line = 0; line < 6; ++line) {
        if (CTextBox* box = window.GetTextBox(kLines[line]); Require(box, kLines[line]))
            box->SetText(MakeMessageWhite(RenderText(CString("_") + CString::FromInt(line + 1)), true));
    }
    CKovGui& gui = *GetOwner().GetGui();
    const CPoint<int> bottom = FindPositionType(gui, "popup_bottom_button_pos");
    const CPoint<int> gap = FindPositionType(gui, "popup_textline_dist");
    const CPoint<int> gap2 = FindPositionType(gui, "popup_textline_dist_two");
    if (header != nullptr) {
        // From here y is the lower edge of what has been placed, and both layout calls move it
        // down.
        int y = header->GetPosition().y + TextHeight(*header);
        LayOutLines(y, gap, gap2);
        LayOutCombatBoxes(y);
        // With y at 200, bottom.y at 50 and gap.x at 10, the window is 260 high and the buttons
        // stand at 210, gap.x below the content.
        const int height = y + bottom.y + gap.x;
        window.SetWindowSize(window.GetWindowSize().x, height);
        PlaceButtons(height - bottom.y, 0);
    }
    SetUpAnswers();
    SetShields();
    Place();
    window.RaiseWindow();
}

void CMessageDialog::BuildBody()
{
    CKovDialogGui& window = *GetWindow();
    BindSettings();
    SetTitle(RenderText("_HEADER"));
    if (CTextBox* description = window.GetTextBox("Description"))
        description->SetText(RenderText("_1"));
    FillResultChart();
    FillMinisterLists();
    CKovGui& gui = *GetOwner().GetGui();
    const CPoint<int> bottom = FindPositionType(gui, "popup_bottom_button_pos");
    const CPoint<int> gap = FindPositionType(gui, "popup_textline_dist");
    const int height = bottom.y + gap.x;
    window.SetWindowSize(window.GetWindowSize().x, height);
    // Taking bottom.y off the height again leaves gap.x, so the buttons stand at gap.x + 17.
    PlaceButtons(height - bottom.y, kElectionButtonDrop);
    SetUpAnswers();
    Place();
    window.RaiseWindow();
}

// The chart takes percent of the turn; the weights are shared out by it.
void CMessageDialog::FillResultChart()
{
    const CIcon* icon = GetWindow()->GetIcon("result_chart");
    auto* chart = icon != nullptr ? dynamic_cast<CPieChart*>(icon->GetGraphicalObject()) : nullptr;
    if (m_message->GetElectionData() == nullptr || !Require(chart, "result_chart"))
        return;
    const CArray<CIdeology*>& ideologies = GetIdeologyDataBase().GetItems();
    std::vector<int> votes;
    for (int index = 0; index < ideologies.GetSize(); ++index)
        votes.push_back(m_message->GetElectionData()->GetValue(*ideologies.GetAt(index)).GetRaw());
    const std::vector<int> weights = MakeElectionWeights(votes);
    int total = 0;
    for (const int weight : weights)
        total += weight;
    std::vector<CPieChart::CSegment> segments;
    // Whole percents may add up to less than 100: three weights of 1 give 33 each. The index is
    // raised by one to undo the shift of MakeElectionWeights, or each share would get its
    // neighbour's colour.
    for (size_t index = 0; index < weights.size(); ++index)
        segments.push_back({weights[index] * 100 / std::max(total, 1), ideologies.GetAt(static_cast<int>(index) + 1)->GetColor()});
    chart->SetSegments(std::move(segments));
}

void CMessageDialog::FillMinisterLists()
{
    CGuiListbox* first = GetWindow()->GetListbox("minister_list1");
    CGuiListbox* second = GetWindow()->GetListbox("minister_list2");
    // The leading colons reach the free function; without them the name would mean this method.
    if (Require(first, "minister_list1") && Require(second, "minister_list2"))
        ::FillMinisterLists(*first, *second, *GetOwner().GetGui(), "minister_entry2", nullptr);
}

void CMessageDialog::LayOutLines(int& y, CPoint<int> gap, CPoint<int> gap2)
{
    for (int line = 0; line < 6; ++line) {
        CTextBox* box = GetWindow()->GetTextBox(kLines[line]);
        if (box == nullptr || box->GetText().IsEmpty())
            continue;
        // Only the second line uses the other gap. With y at 60, gaps of 5 and 12 and boxes 20
        // high, the first three lines stand at 65, 97 and 122.
        y += line == 1 ? gap2.y : gap.y;
        box->SetPosition(box->GetPosition().x, y);
        y += TextHeight(*box);
    }
}

void CMessageDialog::LayOutCombatBoxes(int& y)
{
    CKovDialogGui& window = *GetWindow();
    if (CIcon* divider = window.GetIcon("combatstart_divider"))
        divider->SetPosition(static_cast<short>(divider->GetPosition().x), static_cast<short>(y));
    // A window without this box has no combat part, so y stays as it is.
    if (window.GetTextBox("Line_left_1") == nullptr)
        return;
    for (int row = 0; row < 2; ++row) {
        // The table holds left and right boxes in turn, so row 1 reads its entries 2 and 3. Its
        // order must be kept for this.
        CTextBox* left = window.GetTextBox(kCombatBoxes[2 * row][1]);
        CTextBox* right = window.GetTextBox(kCombatBoxes[2 * row + 1][1]);
        if (!Require(left, kCombatBoxes[2 * row][1]) || !Require(right, kCombatBoxes[2 * row + 1][1]))
            return;
        left->SetPosition(left->GetPosition().x, y);
        right->SetPosition(right->GetPosition().x, y);
        y += right->GetMaxHeight();
    }
}

void CMessageDialog::PlaceButtons(int y, int belowBottom)
{
    for (const char* name : kButtons) {
        if (TButton* button = GetWindow()->GetButton(name))
            button->SetPosition(static_cast<short>(button->GetPosition().x), static_cast<short>(y + belowBottom));
    }
}

void CMessageDialog::SetUpAnswers()
{
    CKovDialogGui& window = *GetWindow();
    TButton* centre = window.GetButton("CenterOK");
    TButton* agree = window.GetButton("AgreeButton");
    TButton* decline = window.GetButton("DeclineButton");
    if (!m_message->GetType()->HasOption()) {
        if (agree != nullptr)
            agree->Hide();
        if (decline != nullptr)
            decline->Hide();
        if (Require(centre, "CenterOK")) {
            // The single button closes the message the way a decline does, through the same glue.
            centre->AddObserver(&GetDeclineGlue());
            centre->SetText(RenderText("_BTN1"), nullptr);
        }
        return;
    }
    if (centre != nullptr)
        centre->Hide();
    SetAgreeText(RenderText("_BTN2"));
    SetDeclineText(RenderText("_BTN3"));
    if (decline != nullptr && m_message->HasAction()) {
        // The plain decline is taken off so that OnCallbackButton alone decides whether the dialog
        // finishes.
        decline->RemoveObserver(&GetDeclineGlue());
        decline->AddObserver(&m_callbackGlue);
    }
}

void CMessageDialog::SetShields()
{
    const CCountryTag& from = m_message->GetFromCountry();
    const CCountryTag& to = m_message->GetToCountry();
    if (from.IsNull() && to.IsNull())
        return;
    // When only one country is known, both shields show it.
    SetLeftShield(from.IsNull() ? to : from);
    SetRightShield(to.IsNull() ? from : to);
}

void CMessageDialog::Place()
{
    CKovDialogGui& window = *GetWindow();
    // The offset is fetched once, so both axes move by the same step.
    const int step = kCascadeStep * CMessageHandler::GetInstance().NextDialogOffset();
    const CPoint<int> screen = window.GetScreenPosition();
    const CPoint<int> size = window.GetWindowSize();
    const CGraphics* graphics = GetOwner().GetGui()->GetGraphics();
    const auto [width, height] = graphics != nullptr ? graphics->GetScreenSize() : std::pair<int, int>{0, 0};
    // On a screen 1024 wide, a window of 400 wanted at 630 is held at 624. The outer max wins for
    // a window wider than the screen, which starts at 0, as it does when there is no graphics
    // object.
    const int x = std::max(0, std::min(screen.x + step, width - size.x));
    const int y = std::max(0, std::min(screen.y + step + kTopMargin, height - size.y));
    const CPoint<int> position = window.GetPosition();
    // The wanted place is in screen coordinates, so the window is moved by its distance from the
    // current screen place; this holds even if GetPosition counts from another origin.
    SetPosition({position.x + x - screen.x, position.y + y - screen.y});
}
