/*
 * Ties a registration for reloads to the object's lifetime, through its constructor and
 * destructor.
 */
#include "morvanelib/lua/reloadableinterface.h"

CReloadableInterface::CReloadableInterface(const CString& fileName)
    : m_fileName(fileName)
{
    RegisterReloadable(m_fileName, this);
}

CReloadableInterface::~CReloadableInterface()
{
    UnregisterReloadable(m_fileName, this);
}
