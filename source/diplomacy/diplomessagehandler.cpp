/*
 * Keeps a row of icons for diplomatic offers that have arrived. HandOverDiplomaticOffer passes a
 * dialog to AddIcon, which wraps it in an icon and lays the row out again. Layout, raising and the
 * test of the stacking order all walk the row through ForEachFittingIcon, so they agree on which
 * icons fit. Update has to be called repeatedly: it moves the row, restores its place on top and
 * drops icons whose Tick returns false.
 */
#include "source/diplomacy/diplomessagehandler.h"

#include <vector>

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/gui/fixedwindow.h"
#include "source/app/kovgui.h"
#include "source/app/kovidler.h"
#include "source/diplomacy/diploicon.h"
#include "source/frontend/shortcutshields.h"
#include "source/game/gamestate.h"
#include "source/views/diplomacy/diplomacydialog.h"

const CString kDiploMessageIconStart = "diplomessageicon_start";
const CString kDiploMessageIconOffset = "diplomessageicon_offset";

CDiploMessageHandler::CDiploMessageHandler(CKovIdler& idler, CKovGui* gui, CFixedWindow* container,
                                           double startTime)
    : m_idler(idler), m_gui(gui), m_container(container), m_startTime(startTime)
{
    PlaceContainer();
}

// Called again on each Update, so the container follows the start position if the GUI's value
// changes.
void CDiploMessageHandler::PlaceContainer()
{
    if (m_container != nullptr && m_gui != nullptr)
        m_container->SetPosition(FindPositionType(*m_gui, kDiploMessageIconStart.GetCharPtr()));
}

CDiploMessageHandler::~CDiploMessageHandler()
{
    Clear();
}

void CDiploMessageHandler::AddIcon(std::unique_ptr<CDiplomacyDialog> dialog, int kind, const CCountryTag& tag)
{
    // The pointer is taken before the dialog moves into its icon, as it is needed afterwards for
    // the sound.
    CDiplomacyDialog* arrived = dialog.get();
    m_icons.AddTail(new CDiploIcon(std::move(dialog), kind, *this, tag));
    RebuildIcons();
    if (arrived != nullptr)
        arrived->PlayOfferSound();
}

void CDiploMessageHandler::Clear()
{
    if (m_container != nullptr)
        m_container->ClearAddedChildren();
    m_icons.DeleteAll();
}

// Calls place for the icons that fit, with their screen positions. Icons beyond the width stay in
// the list and can get a place when earlier ones are gone. Icons without a window take up no room.
template <typename TPlace>
void CDiploMessageHandler::ForEachFittingIcon(TPlace place) const
{
    if (m_container == nullptr || m_gui == nullptr)
        return;
    const int offset = FindPositionType(*m_gui, kDiploMessageIconOffset.GetCharPtr()).x;
    const int width = m_container->GetWindowSize().x;
    // Child windows are placed on the screen, not inside their parent.
    const CPoint<int> origin = m_container->GetPosition();
    int used = 0;
    int placed = 0;
    for (auto* node = m_icons.GetHead(); node; node = node->next) {
        CFixedWindow* window = node->value->GetWindow();
        if (window == nullptr)
            continue;
        // With a width of 100, windows of 30 and an offset of 5, the step is 35. Icons are placed
        // at 0, 35 and 70 from the origin; the fourth finds 105 used and is left out. The position
        // is the count times this icon's own step, which equals the used width as long as the
        // windows are equally wide.
        const int step = window->GetWindowSize().x + offset;
        if (used <= width)
            place(*node->value, CPoint<int>{origin.x + placed++ * step, origin.y});
        used += step;
    }
}

void CDiploMessageHandler::RebuildIcons()
{
    if (m_container == nullptr)
        return;
    m_container->ClearAddedChildren();
    int index = 0;
    ForEachFittingIcon([this, &index](CDiploIcon& icon, CPoint<int> at) {
        CFixedWindow* window = icon.GetWindow();
        window->SetPosition(at);
        // The running index gives each window its own child name, starting again from 0 because
        // the added children were cleared above.
        m_container->AddChildWindow("diploicon_" + CString::FromInt(index++), window);
        window->Show();
        icon.SetPlaced();
    });
    RaiseIcons();
}

void CDiploMessageHandler::RaiseIcons()
{
    if (m_gui == nullptr)
        return;
    // Raised in list order, so the last fitting icon is raised last. The top widget is noted only
    // after that, as AreIconsOnTop compares against the state this leaves.
    ForEachFittingIcon([](CDiploIcon& icon, CPoint<int>) { icon.GetWindow()->RaiseWindow(); });
    m_topWidget = GetTopWidget();
}

const CGuiObject* CDiploMessageHandler::GetTopWidget() const
{
    // Needs a GUI. Both callers reach this only when m_gui is not null.
    const auto* head = m_gui->GetObjects().GetHead();
    return head != nullptr ? head->value : nullptr;
}

// Windows come above others only at the ends of the scene's root and of the
// GUI's list, so the row is still on top while its windows end the root in
// their order and the GUI's first object is still the one raised last (an
// object of the last icon, alive as long as the row is unchanged).
bool CDiploMessageHandler::AreIconsOnTop() const
{
    const CGraphicalObject* previous = nullptr;
    bool chained = true;
    ForEachFittingIcon([&previous, &chained](CDiploIcon& icon, CPoint<int>) {
        const CGraphicalObject* object = icon.GetWindow()->GetGraphicalObject();
        chained = chained && (previous == nullptr || previous->GetNextSibling() == object);
        previous = object;
    });
    // With no icon placed there is nothing to raise, so an empty row counts as being on top and
    // Update leaves the order alone.
    if (previous == nullptr)
        return true;
    CGraphics* graphics = m_gui->GetGraphics();
    return chained && graphics != nullptr && previous->GetNextSibling() == nullptr &&
           previous->FindParent() == &graphics->GetMainRoot() && GetTopWidget() == m_topWidget;
}

void CDiploMessageHandler::Update(double time)
{
    // Icons receive the time since the handler's start, not since the last update: a start at 10
    // and a time of 12.5 give 2.5.
    const double elapsed = time - m_startTime;
    PlaceContainer();
    ForEachFittingIcon([](CDiploIcon& icon, CPoint<int> at) { icon.GetWindow()->SetPosition(at); });
    if (!AreIconsOnTop())
        RaiseIcons();
    // Finished icons are collected first, since removing one during the walk would invalidate the
    // node the loop stands on.
    std::vector<CDiploIcon*> removed;
    for (auto* node = m_icons.GetHead(); node; node = node->next) {
        if (!node->value->Tick(elapsed))
            removed.push_back(node->value);
    }
    if (removed.empty())
        return;
    for (CDiploIcon* icon : removed) {
        m_icons.Remove(icon);
        delete icon;
    }
    // The remaining icons close the gap, and one that did not fit before may now be shown.
    RebuildIcons();
}

const CDiploIcon* CDiploMessageHandler::FindIcon(const CGuiObject* widget) const
{
    for (const auto* node = m_icons.GetHead(); node; node = node->next) {
        if (node->value->HoldsWidget(widget))
            return node->value;
    }
    return nullptr;
}

CTextLine CDiploMessageHandler::GetIconTooltip(const CGuiObject* widget) const
{
    const CDiploIcon* icon = FindIcon(widget);
    // A widget that belongs to no icon gives an empty line.
    return icon != nullptr ? icon->GetTooltip() : CTextLine{};
}

void HandOverDiplomaticOffer(CDiploMessageHandler* handler, std::unique_ptr<CUpdateable> dialog, int kind,
                             const CCountryTag& tag)
{
    auto* offer = dynamic_cast<CDiplomacyDialog*>(dialog.get());
    // An offer is taken only with a handler, a dialog of the right type and the primary local
    // player. Otherwise the dialog is still owned by the parameter and is destroyed with it.
    if (handler == nullptr || offer == nullptr || !GetCurrentGameState().GetLocalPlayer().primaryLocal)
        return;
    // Ownership passes from the base pointer to a new one of the derived type. Nothing stands
    // between the two steps, so the dialog has one owner again at once.
    dialog.release();
    handler->AddIcon(std::unique_ptr<CDiplomacyDialog>(offer), kind, tag);
}
