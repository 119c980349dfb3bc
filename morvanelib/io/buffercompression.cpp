#include "morvanelib/io/buffercompression.h"

#include <bzlib.h>

#include <memory>

#include "morvanelib/io/bytebuffer.h"

namespace {

const unsigned int WORK_CAPACITY = 50000000;

// Uninitialised, so that only the pages that the library writes are touched.
std::unique_ptr<char[]> MakeWorkArray()
{
    return std::unique_ptr<char[]>(new char[WORK_CAPACITY]);
}

// bzip2 refuses a null source even when it is empty.
char* SourceBytes(const CByteBuffer& source)
{
    static char empty = 0;
    if (source.GetSize() == 0)
        return &empty;
    return reinterpret_cast<char*>(const_cast<unsigned char*>(source.GetData()));
}

} // namespace

bool CompressBuffer(const CByteBuffer& source, CByteBuffer& destination)
{
    std::unique_ptr<char[]> work = MakeWorkArray();
    unsigned int length = WORK_CAPACITY;
    if (BZ2_bzBuffToBuffCompress(work.get(), &length, SourceBytes(source),
            static_cast<unsigned int>(source.GetSize()), 9, 0, 30)
        != BZ_OK)
        return false;
    destination.Append(work.get(), static_cast<int>(length));
    return true;
}

// The stream interface rather than the one-call form, because the one-call
// form ignores bytes after the end of the stream: the whole input must be
// exactly one stream.
bool DecompressBuffer(const CByteBuffer& source, CByteBuffer& destination)
{
    std::unique_ptr<char[]> work = MakeWorkArray();
    bz_stream stream{};
    if (BZ2_bzDecompressInit(&stream, 0, 0) != BZ_OK)
        return false;
    stream.next_in = SourceBytes(source);
    stream.avail_in = static_cast<unsigned int>(source.GetSize());
    stream.next_out = work.get();
    stream.avail_out = WORK_CAPACITY;
    const bool whole = BZ2_bzDecompress(&stream) == BZ_STREAM_END && stream.avail_in == 0;
    const unsigned int length = WORK_CAPACITY - stream.avail_out;
    BZ2_bzDecompressEnd(&stream);
    if (!whole)
        return false;
    destination.Append(work.get(), static_cast<int>(length));
    return true;
}
