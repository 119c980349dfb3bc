#pragma once

#include "morvanelib/gui/guitypetable.h"
#include "morvanelib/text/grammartags.h"
#include "morvanelib/tokens/persistent.h"

class CGraphics;
class CGuiType;

// The GUI manager: the types of the layout files by name. Its layout files
// hold at the top level only "guitypes" blocks; other keys are skipped.
class CGui : public CPersistent
{
public:
    explicit CGui(CGraphics* graphics);
    ~CGui() override;

    void ReadField(CTokenReader& reader, int key) override;
    // Reads the type blocks of a "guitypes" block into the type table.
    void ReadTypeBlock(CTokenReader& reader);
    // Throws CFileException when the file cannot be opened.
    void ReadLayoutFile(const CString& path);

    CGuiType* FindType(const CString& name) const { return m_types.Find(name); }
    const CGuiTypeTable& GetTypes() const { return m_types; }

    // A new, empty type for a top-level keyword, with its source file set;
    // null for any other key, whose value is skipped as "Unexpected".
    virtual CGuiType* CreateType(CTokenReader& reader, int key);

    CGraphics* GetGraphics() const { return m_graphics; }
    // The language in which the layouts' texts are rendered.
    const CGrammarTags& GetTextSettings() const { return m_textSettings; }
    void SetTextSettings(const CGrammarTags& settings) { m_textSettings = settings; }

private:
    // Hands every type its parent's values, where its parent exists.
    void ApplyParents();

    CGraphics* m_graphics;
    CGrammarTags m_textSettings;
    CGuiTypeTable m_types;
};
