#pragma once

#include <cstddef>

#include "morvanelib/core/string.h"

typedef struct mpg123_handle_struct mpg123_handle;

// An MP3 file decoded piece by piece with mpg123 into signed 16-bit samples,
// mono or stereo at the file's rate.
class CMp3Stream
{
public:
    CMp3Stream();
    ~CMp3Stream();
    CMp3Stream(const CMp3Stream&) = delete;
    CMp3Stream& operator=(const CMp3Stream&) = delete;

    // Opens the file and reads its format from the first frame; false when
    // it is missing or no MP3 stream starts in it.
    bool Open(const CString& path);
    // Decodes up to size bytes of whole frames of samples and answers how
    // many were written; 0 once the stream has ended or fails.
    std::size_t Read(unsigned char* destination, std::size_t size);
    // Back to the first sample.
    void Rewind();

    int GetRate() const { return m_rate; }
    int GetChannels() const { return m_channels; }

private:
    mpg123_handle* m_handle = nullptr;
    int m_rate = 0;
    int m_channels = 0;
    bool m_ended = false;
};
