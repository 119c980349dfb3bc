#pragma once

#include <memory>
#include <vector>

class CMp3Stream;

// One OpenAL source fed from a queue of a few buffers, each refilled with the
// next samples of the piece as soon as it has played. Not locked itself: its
// owner calls it from one thread at a time.
class CMusicStream
{
public:
    static constexpr int kBufferCount = 4;
    // Frames of one buffer: at 44100 Hz a little under a fifth of a second.
    static constexpr int kBufferFrames = 8192;

    // Needs the current OpenAL context.
    CMusicStream();
    ~CMusicStream();
    CMusicStream(const CMusicStream&) = delete;
    CMusicStream& operator=(const CMusicStream&) = delete;

    // Stops the source and takes the piece from its start.
    void SetPiece(std::unique_ptr<CMp3Stream> piece);
    // Lets Pump start or resume the source.
    void Run();
    void Pause();
    // Stops the source where it is.
    void Halt();
    // Stops the source and takes the piece back to its start.
    void Rewind();
    // Refills the played buffers, starts the source again after it ran dry,
    // and notes the end once the whole piece has played.
    void Pump();
    // True once after the piece has played to its end.
    bool TakeEnd();

    void SetGain(float gain);
    // -10000 (left) to 10000 (right); a stereo piece keeps its own sides.
    void SetBalance(int balance);

private:
    void EmptyQueue();

    unsigned int m_source = 0;
    unsigned int m_buffers[kBufferCount] = {};
    unsigned int m_free[kBufferCount] = {};
    int m_freeCount = 0;
    std::vector<unsigned char> m_samples;
    std::unique_ptr<CMp3Stream> m_piece;
    bool m_running = false;
    bool m_ended = false;
};
