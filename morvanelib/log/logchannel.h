#pragma once

#include "morvanelib/core/string.h"

// The key of the log tables: a channel id, whose bucket is the id itself
// modulo the bucket count.
struct CLogChannelId
{
    unsigned int value;
    friend bool operator==(CLogChannelId, CLogChannelId) = default;
};

inline unsigned int GetKeyHash(CLogChannelId id)
{
    return id.value;
}

// A named log channel. The channel table makes the channels and owns them;
// each enters itself into the table when it is constructed.
class CLogChannel
{
public:
    CLogChannel(unsigned int id, const CString& name);
    CLogChannel(const CLogChannel&) = delete;
    CLogChannel& operator=(const CLogChannel&) = delete;

    unsigned int GetId() const { return m_id; }
    const CString& GetName() const { return m_name; }

private:
    unsigned int m_id;
    CString m_name;
};
