/*
 * Notes each requested info dialog on the game log by its text keys and counts it, in one handler
 * that the whole program shares.
 */
#include "source/messagehandler.h"

#include "morvanelib/logchanneltable.h"
#include "morvanelib/logstream.h"
#include "morvanelib/string.h"

CMessageHandler& CMessageHandler::GetInstance()
{
    // Made on the first call.
    static CMessageHandler handler;
    return handler;
}

void CMessageHandler::ShowInfoDialog(const CString& titleKey, const CString& descriptionKey)
{
    ++m_shownDialogs;
    CLogStream(__FILE__, __LINE__, LOG_GAME) << "Info dialog " << titleKey.GetString() << ": "
                                             << descriptionKey.GetString() << "\n";
}
