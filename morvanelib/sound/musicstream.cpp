/*
 * Streams a decoded music piece through one OpenAL source. Buffers circulate between a free list
 * and the source's queue: Pump takes back the played ones, fills them from the piece and queues
 * them again. Run only sets a flag, so nothing sounds until the owner calls Pump, which must then
 * be repeated before the queue runs out.
 */
#include "morvanelib/sound/musicstream.h"

#include <AL/al.h>

#include "morvanelib/sound/audiodevice.h"
#include "morvanelib/sound/mp3stream.h"

namespace
{

// Stereo 16-bit frames.
constexpr int kMaxFrameBytes = 4;

} // namespace

// Room for 8192 frames of 4 bytes, 32768 bytes; a mono piece fits 16384 frames in it, so its
// buffers last twice as long.
CMusicStream::CMusicStream() : m_samples(static_cast<std::size_t>(kBufferFrames) * kMaxFrameBytes)
{
    alGenSources(1, &m_source);
    alGenBuffers(kBufferCount, m_buffers);
    AttachSourceToListener(m_source);
    SetBalance(0);
    EmptyQueue();
}

CMusicStream::~CMusicStream()
{
    alSourceStop(m_source);
    // OpenAL refuses to delete a buffer that is still attached to a source.
    alSourcei(m_source, AL_BUFFER, 0);
    alDeleteSources(1, &m_source);
    alDeleteBuffers(kBufferCount, m_buffers);
}

void CMusicStream::SetPiece(std::unique_ptr<CMp3Stream> piece)
{
    EmptyQueue();
    m_piece = std::move(piece);
}

void CMusicStream::Run()
{
    m_running = true;
}

void CMusicStream::Pause()
{
    m_running = false;
    alSourcePause(m_source);
}

// Stopping marks all queued buffers as played, so after another Run the next Pump takes them back
// and goes on with later samples; a paused source resumes within its queue.
void CMusicStream::Halt()
{
    m_running = false;
    alSourceStop(m_source);
}

void CMusicStream::Rewind()
{
    EmptyQueue();
    if (m_piece)
        m_piece->Rewind();
}

void CMusicStream::EmptyQueue()
{
    alSourceStop(m_source);
    // Clearing the buffer empties the whole queue, which OpenAL permits only on a source that is
    // not playing; hence the stop first.
    alSourcei(m_source, AL_BUFFER, 0);
    for (int index = 0; index < kBufferCount; ++index)
        m_free[index] = m_buffers[index];
    m_freeCount = kBufferCount;
    m_ended = false;
}

void CMusicStream::Pump()
{
    if (!m_piece || !m_running)
        return;
    ALint processed = 0;
    alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0 && m_freeCount < kBufferCount; --processed)
        alSourceUnqueueBuffers(m_source, 1, &m_free[m_freeCount++]);
    const ALenum format = m_piece->GetChannels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    while (m_freeCount > 0) {
        const std::size_t bytes = m_piece->Read(m_samples.data(), m_samples.size());
        if (bytes == 0)
            break;
        const ALuint buffer = m_free[--m_freeCount];
        alBufferData(buffer, format, m_samples.data(), static_cast<ALsizei>(bytes), m_piece->GetRate());
        alSourceQueueBuffers(m_source, 1, &buffer);
    }
    ALint state = AL_STOPPED;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING)
        return;
    // Something is still queued, so the source is new, paused or ran dry. With all four buffers
    // free and nothing more to read, the piece is over.
    if (m_freeCount < kBufferCount) {
        alSourcePlay(m_source);
        return;
    }
    m_ended = true;
    m_running = false;
}

bool CMusicStream::TakeEnd()
{
    const bool ended = m_ended;
    m_ended = false;
    return ended;
}

void CMusicStream::SetGain(float gain)
{
    alSourcef(m_source, AL_GAIN, gain);
}

void CMusicStream::SetBalance(int balance)
{
    PlaceSource(m_source, balance);
}
