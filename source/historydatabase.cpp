/*
 * Holds the program's one history database behind a process holder until DestroyHistoryDataBase
 * releases it.
 */
#include "source/historydatabase.h"

#include "morvanelib/processholder.h"

namespace
{

CProcessHolder<CHistoryDataBase> g_historyDataBase;

} // namespace

CHistoryDataBase& GetHistoryDataBase()
{
    return g_historyDataBase.Get();
}

void DestroyHistoryDataBase()
{
    g_historyDataBase.Release();
}
