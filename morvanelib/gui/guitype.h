#pragma once

#include <algorithm>
#include <span>
#include <variant>

#include "morvanelib/core/point.h"
#include "morvanelib/core/string.h"
#include "morvanelib/gui/guikey.h"
#include "morvanelib/gui/guitypedescription.h"
#include "morvanelib/tokens/persistent.h"

class CGraphics;
class CGui;
class CGuiTypeTable;

// The settings of one block of a layout file, from which widgets are built.
// Keys a type does not list are skipped, value and all, without an error.
class CGuiType : public CPersistent
{
public:
    CGuiType(CGraphics* graphics, CGui* gui) : m_graphics(graphics), m_gui(gui) {}

    void ReadField(CTokenReader& reader, int key) override;

    const CString& GetName() const { return m_name; }
    virtual CString GetParentName() const { return CString(); }
    // After loading and after a reload: parents hand down what is unset,
    // defaults and orientation numbers are set. The table holds the
    // ancestors: the manager's for top-level types, the containing type's
    // own for nested ones. Types with nothing to resolve keep this one.
    virtual void Resolve(const CGuiTypeTable&) {}
    virtual CString GetLuaClick() const { return CString(); }

    // The layout file the type was read from; empty for the part buttons of
    // scrollbars and groups.
    const CString& GetSourceFile() const { return m_sourceFile; }
    void SetSourceFile(const CString& sourceFile) { m_sourceFile = sourceFile; }

    CGraphics* GetGraphics() const { return m_graphics; }
    CGui* GetGui() const { return m_gui; }
    // The text of the key in the manager's language; an empty key stays
    // empty, a missing one is logged and added.
    CString Localise(const CString& key) const;

    virtual const char* GetClassName() const = 0;
    // Lists the type's settings and nested types, for dumps.
    virtual void Describe(CGuiTypeDescription& description) const = 0;

protected:
    void SetName(const CString& name) { m_name = name; }

    // Reads the key into its field when the table lists it; false otherwise.
    template <class T>
    bool ReadKey(CTokenReader& reader, int key, std::span<const CGuiKey<T>> keys)
    {
        for (const CGuiKey<T>& entry : keys)
        {
            if (entry.keyword == key)
            {
                std::visit(
                    [&](auto member) { ReadValue(reader, static_cast<T*>(this)->*member, entry.form); },
                    entry.member);
                return true;
            }
        }
        return false;
    }

    // The fields of the table in its order, each once.
    template <class T>
    void DescribeKeys(CGuiTypeDescription& description, std::span<const CGuiKey<T>> keys) const
    {
        for (auto entry = keys.begin(); entry != keys.end(); ++entry)
        {
            const bool alias = std::any_of(keys.begin(), entry, [&](const CGuiKey<T>& earlier) {
                return earlier.member == entry->member;
            });
            if (!alias)
                std::visit(
                    [&](auto member) { description.Key(entry->name, static_cast<const T*>(this)->*member); },
                    entry->member);
        }
    }

private:
    void ReadValue(CTokenReader& reader, CString& value, EGuiKeyForm form) const;
    void ReadValue(CTokenReader& reader, int& value, EGuiKeyForm form) const;
    void ReadValue(CTokenReader& reader, short& value, EGuiKeyForm form) const;
    void ReadValue(CTokenReader& reader, float& value, EGuiKeyForm form) const;
    void ReadValue(CTokenReader& reader, bool& value, EGuiKeyForm form) const;
    void ReadValue(CTokenReader& reader, CPoint<int>& value, EGuiKeyForm form) const;
    void ReadValue(CTokenReader& reader, float (&value)[3], EGuiKeyForm form) const;

    CGraphics* m_graphics;
    CGui* m_gui;
    CString m_name;
    CString m_sourceFile;
};
