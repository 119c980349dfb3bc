#include "source/store/microdownloader.h"

CMicroDownloader::CMicroDownloader(const CMicroAccount& account, const CMicroItem& item, const CStoreLibrary& library)
    : m_item(item), m_account(account), m_entries(library.Resolve()), m_handle(std::make_unique<SVxFileHandle>())
{
    if (!m_entries.IsComplete()) {
        m_lastResult = STORE_ERR_NOT_FOUND;
        return;
    }
    *m_handle = {};
    const int code = m_entries.fileOpen(m_account.ticket.GetCharPtr(), m_item.id.GetCharPtr(),
                                        m_item.filename.GetCharPtr(), m_handle.get());
    m_opened = code == STORE_NO_ERROR;
    // The size comes from the service: a file it cannot hold is refused.
    if (m_opened && (m_handle->size < 0 || m_handle->size > kStoreMaxFileSize)) {
        m_lastResult = STORE_ERR_INVALID_RESPONSE;
        return;
    }
    m_lastResult = code;
    // Room for the whole file at once: the pieces never move it.
    if (m_opened)
        m_buffer = std::make_unique<CByteBuffer>(m_handle->size);
}

CMicroDownloader::~CMicroDownloader()
{
    // Closed after a failed read too: the handle stays open until closed.
    if (m_opened)
        m_entries.fileClose(m_handle.get());
}

void CMicroDownloader::Run()
{
    while (m_lastResult == STORE_NO_ERROR && !m_finished && !m_stopped) {
        if (!ReadPiece())
            m_finished = true;
    }
}

// False once the file has ended: a short piece, or a failure.
bool CMicroDownloader::ReadPiece()
{
    unsigned char piece[kStoreReadCapacity];
    std::int32_t count = 0;
    int code = m_entries.fileRead(m_handle.get(), piece, kStoreReadCapacity, &count);
    // No byte beyond the capacity or past the file's size is taken.
    if (count < 0 || count > kStoreReadCapacity || count > m_handle->size - m_received) {
        count = 0;
        code = STORE_ERR_INVALID_RESPONSE;
    }
    m_buffer->Append(piece, count);
    m_received += count;
    m_lastResult = code;
    return count == kStoreReadCapacity;
}

float CMicroDownloader::GetProgress() const
{
    if (m_handle->size <= 0)
        return 0.0f;
    return static_cast<float>(m_received) / static_cast<float>(m_handle->size);
}
