#pragma once

#include <atomic>
#include <memory>

#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/platform/runnable.h"
#include "source/store/microitem.h"
#include "source/store/storelibrary.h"

// One item's file, read from the store client library in pieces on a worker
// thread. The worker writes only the flags, the count and the buffer; the
// main thread reads the buffer only once it has seen the finished flag.
class CMicroDownloader : public TRunnable
{
public:
    // Opens the file; GetLastResult tells whether that worked.
    CMicroDownloader(const CMicroAccount& account, const CMicroItem& item, const CStoreLibrary& library);
    ~CMicroDownloader() override;
    CMicroDownloader(const CMicroDownloader&) = delete;
    CMicroDownloader& operator=(const CMicroDownloader&) = delete;

    void Run() override;
    // Makes the worker stop after its current piece.
    void Stop() { m_stopped = true; }

    CMicroItem GetItem() const { return m_item; }
    int GetLastResult() const { return m_lastResult; }
    bool IsFinished() const { return m_finished; }
    int GetReceived() const { return m_received; }
    // Received over the file's size; 0 for an empty file.
    float GetProgress() const;
    // Only once finished.
    const CByteBuffer& GetBuffer() const { return *m_buffer; }

private:
    bool ReadPiece();

    CMicroItem m_item;
    CMicroAccount m_account;
    SStoreEntryPoints m_entries;
    std::unique_ptr<SVxFileHandle> m_handle;
    bool m_opened = false;
    std::atomic<int> m_lastResult{STORE_NO_ERROR};
    std::atomic<bool> m_finished{false};
    std::atomic<bool> m_stopped{false};
    // Made with the file's size once it has opened.
    std::unique_ptr<CByteBuffer> m_buffer = std::make_unique<CByteBuffer>();
    std::atomic<int> m_received{0};
};
