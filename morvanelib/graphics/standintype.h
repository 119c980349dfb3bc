#pragma once

#include "morvanelib/graphics/objecttype.h"

class CGraphics;
class CTokenReader;

// The type of a keyword whose class comes later: it reads the keys every
// type has, passes over the rest of its block without an error, loads
// nothing and makes plain objects.
template <class TBase>
class CStandInType : public TBase
{
public:
    void ReadField(CTokenReader& reader, int key) override { this->ReadCommonField(reader, key); }
    void Load(CGraphics&) override {}
    void Unload(CGraphics&) override {}
};
