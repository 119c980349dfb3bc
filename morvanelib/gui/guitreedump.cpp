#include <sstream>

#include "morvanelib/gui/gui.h"
#include "morvanelib/gui/guiobject.h"

// kind "name" position X Y size W H visible yes|no focus yes|no frame F text "T"
CString CGui::DumpObjects() const
{
    std::ostringstream out;
    for (auto* node = m_objects.GetHead(); node; node = node->next)
    {
        if (node->deleted)
            continue;
        const CGuiObject& object = *node->value;
        const CPoint<int> position = object.GetPosition();
        const CPoint<int> size = object.GetSize();
        out << object.GetKind() << " \"" << object.GetName().GetString() << "\" position " << position.x << ' '
            << position.y << " size " << size.x << ' ' << size.y << " visible " << (object.IsVisible() ? "yes" : "no")
            << " focus " << (&object == m_focus ? "yes" : "no") << " frame " << object.GetFrameOverride()
            << " text \"" << object.GetText().GetString() << "\"\n";
    }
    return CString(out.str().c_str());
}
