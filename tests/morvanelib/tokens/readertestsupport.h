#pragma once

#include <memory>
#include <string>
#include <vector>

#include "morvanelib/tokens/factory.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/persistent.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "tests/morvanelib/tokens/textsource.h"

// A reader of a data file held in memory.
inline std::unique_ptr<CTokenReader> MakeTextReader(const std::string& input)
{
    return std::make_unique<CTokenReader>(new CTextLexer(MakeTextSource(input)),
                                          CString("UNNAMED_SESSION"));
}

// Handles "x" (an integer) and "y" (a nested block of its own kind), and
// counts its AfterRead calls.
class CTestBlock : public CPersistent
{
public:
    void ReadField(CTokenReader& reader, int key) override
    {
        if (key == kKeywordX)
            reader.ReadInt(x);
        else if (key == kKeywordY)
        {
            children.push_back(std::make_unique<CTestBlock>());
            reader.ReadObject(children.back().get());
        }
        else
            CPersistent::ReadField(reader, key);
    }
    void AfterRead() override { ++afterReads; }

    int x = 0;
    int afterReads = 0;
    std::vector<std::unique_ptr<CTestBlock>> children;
};

// Reads "name", and is keyed by it in tables.
class CNamed : public CPersistent
{
public:
    void ReadField(CTokenReader& reader, int key) override
    {
        if (key == kKeywordName)
            reader.ReadString(name);
        else
            CPersistent::ReadField(reader, key);
    }
    const CString& GetName() const { return name; }

    CString name;
};

struct CNameOf
{
    const CString& operator()(const CNamed& item) const { return item.GetName(); }
};

// Makes a CNamed for the key "object" and leaves every other key to the base.
class CNamedFactory : public CFactory
{
public:
    CPersistent* Create(CTokenReader& reader, int key) override
    {
        if (key == kKeywordObject)
            return new CNamed;
        return CFactory::Create(reader, key);
    }
};
