#pragma once

#include <memory>

#include "source/store/microdownloader.h"

class CThread;

// The one running download of the owned-items tab and the thread that runs
// it.
class CStoreDownload
{
public:
    enum EState
    {
        NONE,
        RUNNING,
        // The file was written below the game folder.
        WRITTEN,
        FAILED
    };
    struct SPoll
    {
        EState state = NONE;
        CMicroItem item;
        float progress = 0.0f;
        // The message of a failure, after "ME_ERROR".
        CString error;
    };

    CStoreDownload();
    // Stops and joins a running worker.
    ~CStoreDownload();
    CStoreDownload(const CStoreDownload&) = delete;
    CStoreDownload& operator=(const CStoreDownload&) = delete;

    bool IsRunning() const { return m_download != nullptr; }
    // Nothing while one runs; false with the error when the file does not
    // open or the item's filename is not a plain name.
    bool Start(const CMicroAccount& account, const CMicroItem& item, const CStoreLibrary& library, CString& error);
    // The per-frame look at the worker; a download that has ended is gone
    // after it.
    SPoll Poll(const CString& gameFolder);

private:
    void End();

    std::unique_ptr<CMicroDownloader> m_download;
    std::unique_ptr<CThread> m_thread;
};

// Writes the bytes to folder/download/filename: the folder is made, the
// bytes go to a file beside it that is then renamed over it. False when the
// filename is not a plain name or the file cannot be written.
bool WriteDownloadedFile(const CString& gameFolder, const CMicroItem& item, const CByteBuffer& bytes);
