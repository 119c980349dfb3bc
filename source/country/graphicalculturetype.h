#pragma once

#include <memory>

#include "morvanelib/core/array.h"
#include "morvanelib/core/string.h"

class CTokenReader;

// Stand-in until the graphics object types come: a graphical culture type,
// known by its name.
class CGraphicalCultureType
{
public:
    explicit CGraphicalCultureType(const CString& name) : m_name(name) {}

    const CString& GetName() const { return m_name; }

private:
    CString m_name;
};

// The registry of the culture types; it owns them.
class CGraphicalCultureTypes
{
public:
    CGraphicalCultureTypes() = default;
    CGraphicalCultureTypes(const CGraphicalCultureTypes&) = delete;
    CGraphicalCultureTypes& operator=(const CGraphicalCultureTypes&) = delete;
    ~CGraphicalCultureTypes();

    void Add(const CString& name);
    void RemoveAll();
    CGraphicalCultureType* Find(const CString& name) const;

private:
    CArray<CGraphicalCultureType*> m_types;
};

CGraphicalCultureTypes& GetGraphicalCultureTypes();
// Adds one culture type per token of the file, in order.
void ReadGraphicalCultureTypes(std::unique_ptr<CTokenReader> reader);
// The last culture type read with the name; null when none has it.
CGraphicalCultureType* FindGraphicalCultureType(const CString& name);
