#include "source/app/kovdialogguitype.h"

#include <memory>

#include "morvanelib/gui/guitypedescription.h"
#include "morvanelib/gui/icontype.h"
#include "morvanelib/tokens/keywordids.h"

void CKovDialogGuiType::ReadField(CTokenReader& reader, int key)
{
    if (key != kKeywordShieldtype)
    {
        CWindowType::ReadField(reader, key);
        return;
    }
    const CGuiType* shield =
        ReadUnlistedChild(reader, std::make_unique<CIconType>(GetGraphics(), GetGui()));
    if (shield != nullptr)
        m_shields.AddTail(shield->GetName());
}

void CKovDialogGuiType::Describe(CGuiTypeDescription& description) const
{
    description.Names("shields", m_shields);
    CWindowType::Describe(description);
}
