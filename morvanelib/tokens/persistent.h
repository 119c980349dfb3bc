#pragma once

class CTokenReader;
class CTokenWriter;

// An object written to and read from the keyword-token format as a block of
// pairs. Write puts WriteFields between the block's braces. Read
// hands every key to ReadField and, when the reader recorded no error, calls
// AfterRead at the end of the block. Keys a class does not handle go to the
// base class's ReadField, which records them as "Unexpected" and skips them.
class CPersistent
{
public:
    CPersistent() = default;
    virtual ~CPersistent() = default;

    virtual void Write(CTokenWriter& writer);
    virtual void WriteFields(CTokenWriter&) {}
    virtual void Read(CTokenReader& reader);
    // key is the keyword id of the pair's key, or 12 for a number or date
    // and 15 for any other word; their text is the reader's GetKey().
    virtual void ReadField(CTokenReader& reader, int key);
    virtual void AfterRead() {}
};
