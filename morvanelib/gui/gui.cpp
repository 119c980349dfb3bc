#include "morvanelib/gui/gui.h"

#include <memory>

#include "morvanelib/gui/guitype.h"
#include "morvanelib/gui/guitypefactory.h"
#include "morvanelib/tokens/blockvalue.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"

namespace
{

// The entries of a "guitypes" block, each a type block.
class CTypeEntries : public CPersistent
{
public:
    CTypeEntries(CGui& gui, CGuiTypeTable& types) : m_gui(gui), m_types(types) {}

    void ReadField(CTokenReader& reader, int key) override
    {
        std::unique_ptr<CGuiType> type(m_gui.CreateType(reader, key));
        if (type)
            m_types.ReadType(reader, std::move(type));
    }

private:
    CGui& m_gui;
    CGuiTypeTable& m_types;
};

} // namespace

CGui::CGui(CGraphics* graphics) : m_graphics(graphics) {}

CGui::~CGui() = default;

void CGui::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordGuitypes)
        ReadTypeBlock(reader);
    else
        reader.SkipValue();
}

void CGui::ReadTypeBlock(CTokenReader& reader)
{
    if (!IsBlockValue(reader))
        return;
    CTypeEntries entries(*this, m_types);
    m_types.SetBulkMode();
    reader.ReadObject(&entries);
    m_types.Rebuild();
    ApplyParents();
}

// Each block read may name, or be, a parent of a type read before it.
void CGui::ApplyParents()
{
    m_types.Walk([this](CGuiType& type) {
        const CString parentName = type.GetParentName();
        if (parentName.IsEmpty())
            return;
        if (const CGuiType* parent = FindType(parentName))
            type.ApplyParent(*parent);
    });
}

void CGui::ReadLayoutFile(const CString& path)
{
    CTokenReader reader(new CTextLexer(path), CString("UNNAMED_SESSION"));
    Read(reader);
}

CGuiType* CGui::CreateType(CTokenReader& reader, int key)
{
    CGuiTypeFactory factory(m_graphics, this);
    return static_cast<CGuiType*>(factory.Create(reader, key));
}
