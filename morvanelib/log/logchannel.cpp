/*
 * Enters a new channel into the table, keyed by the id set just before.
 */
#include "morvanelib/log/logchannel.h"

#include "morvanelib/log/logchanneltable.h"

CLogChannel::CLogChannel(unsigned int id, const CString& name) : m_id(id), m_name(name)
{
    GetLogChannelTable().Insert(this);
}
