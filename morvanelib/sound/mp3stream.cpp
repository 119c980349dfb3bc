/*
 * Decodes an MP3 file through mpg123 into 16-bit samples, handed out in blocks of the size the
 * caller asks for. Open fixes the rate and channels of the piece, Read delivers samples until
 * m_ended is set, and Rewind makes the piece readable again. Without a decoder handle Open fails,
 * so Open must have succeeded before Read.
 */
#include "morvanelib/sound/mp3stream.h"

#include <mpg123.h>

#include <cstdio>

#include "morvanelib/io/filepath.h"

CMp3Stream::CMp3Stream()
{
    m_handle = mpg123_new(nullptr, nullptr);
    if (!m_handle)
        return;
    mpg123_param(m_handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // One sample type, so that every piece goes to the device unconverted.
    mpg123_format_none(m_handle);
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (std::size_t index = 0; index < rateCount; ++index)
        mpg123_format(m_handle, rates[index], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
}

CMp3Stream::~CMp3Stream()
{
    if (m_handle)
        mpg123_delete(m_handle);
}

bool CMp3Stream::Open(const CString& path)
{
    if (!m_handle || mpg123_open(m_handle, FindPathIgnoringCase(path).GetCharPtr()) != MPG123_OK)
        return false;
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    // Asks for the format before the first Read, which compares later formats with it.
    if (mpg123_getformat(m_handle, &rate, &channels, &encoding) != MPG123_OK || rate <= 0) {
        mpg123_close(m_handle);
        return false;
    }
    m_rate = static_cast<int>(rate);
    m_channels = channels;
    m_ended = false;
    return true;
}

// A change of format within the file ends the piece: the device's queue
// takes one layout only.
std::size_t CMp3Stream::Read(unsigned char* destination, std::size_t size)
{
    std::size_t total = 0;
    while (!m_ended && total < size) {
        std::size_t done = 0;
        const int result = mpg123_read(m_handle, destination + total, size - total, &done);
        // Counted before the result is looked at, since the last call may deliver bytes along with
        // the end.
        total += done;
        if (result == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            mpg123_getformat(m_handle, &rate, &channels, &encoding);
            m_ended = rate != m_rate || channels != m_channels;
        } else if (result != MPG123_OK || done == 0) {
            m_ended = true;
        }
    }
    const std::size_t frame = static_cast<std::size_t>(m_channels) * 2;
    // Hands out whole frames only: in stereo a frame has 4 bytes, so 4099 become 4096.
    return frame ? total - total % frame : 0;
}

void CMp3Stream::Rewind()
{
    if (m_handle && mpg123_seek(m_handle, 0, SEEK_SET) >= 0)
        m_ended = false;
}
