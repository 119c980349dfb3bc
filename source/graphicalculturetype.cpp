/*
 * Keeps one shared list of graphical culture types and finds them by name. The list owns its
 * entries: Add allocates them, and RemoveAll, which the destructor also calls, deletes them.
 */
#include "source/graphicalculturetype.h"

CGraphicalCultureTypes::~CGraphicalCultureTypes()
{
    RemoveAll();
}

void CGraphicalCultureTypes::Add(const CString& name)
{
    m_types.Add(new CGraphicalCultureType(name));
}

void CGraphicalCultureTypes::RemoveAll()
{
    for (CGraphicalCultureType* type : m_types)
        delete type;
    m_types.RemoveAll();
}

CGraphicalCultureType* CGraphicalCultureTypes::Find(const CString& name) const
{
    // The first match wins, since Add accepts a name twice.
    for (CGraphicalCultureType* type : m_types) {
        if (type->GetName() == name)
            return type;
    }
    return nullptr;
}

CGraphicalCultureTypes& GetGraphicalCultureTypes()
{
    static CGraphicalCultureTypes types;
    return types;
}

CGraphicalCultureType* FindGraphicalCultureType(const CString& name)
{
    return GetGraphicalCultureTypes().Find(name);
}
