#include <sstream>
#include <string>

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/gui/guiobject.h"
#include "morvanelib/gui/scrollbar.h"
#include "morvanelib/gui/scrolllistbox.h"

namespace
{

// kind "name" position X Y size W H visible yes|no focus yes|no frame F text "T"
void DumpObject(std::ostringstream& out, const CGuiObject& object, const CGuiObject* focus)
{
    const CPoint<int> position = object.GetPosition();
    const CPoint<int> size = object.GetSize();
    out << object.GetKind() << " \"" << object.GetName().GetString() << "\" position " << position.x << ' '
        << position.y << " size " << size.x << ' ' << size.y << " visible " << (object.IsVisible() ? "yes" : "no")
        << " focus " << (&object == focus ? "yes" : "no") << " frame " << object.GetFrameOverride() << " text \""
        << object.GetText().GetString() << "\"\n";
}

// Under a listbox: its scrollbar's value (per mille) and range, then each
// row with its shown flag and position.
// scrollbar value V range MIN MAX STEP visible yes|no
// row I shown yes|no position X Y
void DumpListboxParts(std::ostringstream& out, const CScrollListbox& listbox, int depth)
{
    const std::string indent(2 * depth, ' ');
    if (const CScrollbar* scrollbar = listbox.GetScrollbar())
    {
        const CScrollRange& range = scrollbar->GetRange();
        out << indent << "scrollbar value " << ToPerMille(scrollbar->GetValue()) << " range " << range.min << ' '
            << range.max << ' ' << range.step << " visible " << (scrollbar->IsVisible() ? "yes" : "no") << "\n";
    }
    int index = 0;
    for (auto* node = listbox.GetRows().GetHead(); node; node = node->next, ++index)
    {
        const CPoint<int> position = node->value->GetPosition();
        out << indent << "row " << index << " shown " << (node->value->IsShown() ? "yes" : "no") << " position "
            << position.x << ' ' << position.y << "\n";
    }
}

// The window, then its children in drawing order, each level indented.
void DumpWindowTree(std::ostringstream& out, const CFixedWindow& window, const CGuiObject* focus, int depth)
{
    out << std::string(2 * depth, ' ');
    DumpObject(out, window, focus);
    for (auto* node = window.GetConstructedChildren().GetHead(); node; node = node->next)
    {
        if (const auto* subwindow = dynamic_cast<const CFixedWindow*>(node->value))
        {
            DumpWindowTree(out, *subwindow, focus, depth + 1);
            continue;
        }
        out << std::string(2 * depth + 2, ' ');
        DumpObject(out, *node->value, focus);
        if (const auto* listbox = dynamic_cast<const CScrollListbox*>(node->value))
            DumpListboxParts(out, *listbox, depth + 2);
    }
}

} // namespace

CString CGui::DumpObjects() const
{
    std::ostringstream out;
    for (auto* node = m_objects.GetHead(); node; node = node->next)
    {
        if (!node->deleted)
            DumpObject(out, *node->value, m_focus);
    }
    return CString(out.str().c_str());
}

CString CGui::DumpWindow(const CFixedWindow& window) const
{
    std::ostringstream out;
    DumpWindowTree(out, window, m_focus, 0);
    return CString(out.str().c_str());
}
