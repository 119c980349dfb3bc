#pragma once

class CPersistent;
class CTokenReader;

// Makes the object for a keyed block: Create checks the key against the
// keywords it knows and returns a new object (owned by the caller) that then
// reads the block; every other key goes to the base class's Create, which
// records it as "Unexpected", skips its value and returns null.
class CFactory
{
public:
    virtual ~CFactory() = default;

    virtual int CreateEx(CTokenReader& reader, int first, int second);
    virtual CPersistent* Create(CTokenReader& reader, int key);
};
