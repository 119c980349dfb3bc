#include "source/history/historydatabase.h"

#include "morvanelib/platform/processholder.h"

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
