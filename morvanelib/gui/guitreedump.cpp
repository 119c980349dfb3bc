#include <sstream>
#include <string>

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/gui/guiobject.h"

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
