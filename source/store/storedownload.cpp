/*
 * Runs one store download at a time on a worker thread and writes the finished bytes below the
 * game folder. Start builds the downloader and hands it to a thread; the caller then polls, and
 * Poll turns the worker's state into a result. Every outcome except RUNNING ends the download, so
 * a result is reported once and Start can be called again.
 */
#include "source/store/storedownload.h"

#include <cstdio>

#include "morvanelib/io/safepath.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/platform/thread.h"
#include "morvanelib/core/sourcelocation.h"
#include "source/common/localisedtext.h"

CStoreDownload::CStoreDownload() = default;

CStoreDownload::~CStoreDownload()
{
    End();
}

bool CStoreDownload::Start(const CMicroAccount& account, const CMicroItem& item, const CStoreLibrary& library,
                           CString& error)
{
    if (IsRunning())
        return true;
    // The filename becomes part of a path on disk, so it is checked before the downloader is
    // built.
    if (!IsPlainName(item.filename)) {
        error = ShowStoreError(STORE_ERR_NOT_FOUND);
        return false;
    }
    auto download = std::make_unique<CMicroDownloader>(account, item, library);
    if (download->GetLastResult() != STORE_NO_ERROR) {
        error = ShowStoreError(download->GetLastResult());
        return false;
    }
    m_thread = GetSystemInterface()->CreateThread();
    if (m_thread == nullptr) {
        error = GetLocalisedText(CSourceLocation("store", __LINE__), "ME_DOWNLOAD_ERROR");
        return false;
    }
    // Ownership moves here only once the thread exists. IsRunning looks at m_download, so the
    // failures above leave the object idle.
    m_download = std::move(download);
    m_thread->SetRunnable(m_download.get());
    m_thread->Start();
    return true;
}

CStoreDownload::SPoll CStoreDownload::Poll(const CString& gameFolder)
{
    SPoll poll;
    if (!IsRunning())
        return poll;
    poll.item = m_download->GetItem();
    // Tested before the thread's state: a worker that has finished may already have left its
    // thread, which the last branch would report as a failure.
    if (m_download->IsFinished()) {
        poll.state = WriteDownloadedFile(gameFolder, poll.item, m_download->GetBuffer()) ? WRITTEN : FAILED;
        if (poll.state == FAILED)
            poll.error = GetLocalisedText(CSourceLocation("store", __LINE__), "ME_DOWNLOAD_ERROR");
        poll.progress = 1.0f;
        End();
    } else if (m_download->GetLastResult() != STORE_NO_ERROR) {
        poll.state = FAILED;
        poll.error = ShowStoreError(m_download->GetLastResult());
        End();
    } else if (!m_thread->IsRunning()) {
        poll.state = FAILED;
        poll.error = GetLocalisedText(CSourceLocation("store", __LINE__), "ME_DOWNLOAD_ERROR");
        End();
    } else {
        poll.state = RUNNING;
        poll.progress = m_download->GetProgress();
    }
    return poll;
}

void CStoreDownload::End()
{
    if (m_download != nullptr)
        m_download->Stop();
    // The thread goes before the downloader because it was given a raw pointer to it as its
    // runnable.
    m_thread.reset();
    m_download.reset();
}

bool WriteDownloadedFile(const CString& gameFolder, const CMicroItem& item, const CByteBuffer& bytes)
{
    if (!IsPlainName(item.filename))
        return false;
    const CString path = gameFolder + "/" + GetDownloadPath(item);
    const CString aside = path + ".part";
    GetSystemInterface()->CreateDirectories(path);
    std::FILE* file = std::fopen(aside.GetCharPtr(), "wb");
    if (file == nullptr)
        return false;
    const std::size_t size = static_cast<std::size_t>(bytes.GetSize());
    const bool written = std::fwrite(bytes.GetData(), 1, size, file) == size;
    // fclose comes first in the condition so that the file is closed even after a short write. It
    // can also report buffered data that failed to reach the disk, so the rename waits for it.
    if (std::fclose(file) != 0 || !written || std::rename(aside.GetCharPtr(), path.GetCharPtr()) != 0) {
        std::remove(aside.GetCharPtr());
        return false;
    }
    return true;
}
