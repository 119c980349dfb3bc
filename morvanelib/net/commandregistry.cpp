#include "morvanelib/net/commandregistry.h"

#include "morvanelib/core/hashtable.h"
#include "morvanelib/net/command.h"
#include "morvanelib/tokens/factory.h"
#include "morvanelib/tokens/tokenreader.h"

namespace
{

// A fixed count, not a power of two: the type ids of the registered classes
// then share a bucket with at most two others.
constexpr unsigned int kBucketCount = 511;

struct CCommandTypeKey
{
    unsigned int id;

    friend bool operator==(const CCommandTypeKey&, const CCommandTypeKey&) = default;
};

unsigned int GetKeyHash(const CCommandTypeKey& key)
{
    return key.id;
}

struct CTypeOfCommand
{
    CCommandTypeKey operator()(const CCommand& command) const
    {
        return {static_cast<unsigned int>(command.GetType())};
    }
};

// The table of the prototypes, which it owns.
class CPrototypeTable : public CHashTable<CCommand, CTypeOfCommand>
{
public:
    CPrototypeTable() : CHashTable(kBucketCount) {}
    ~CPrototypeTable() { DeleteAll(); }

    void DeleteAll()
    {
        ForEach([](CCommand* prototype) { delete prototype; });
        RemoveAll();
    }
};

CPrototypeTable& GetPrototypes()
{
    static CPrototypeTable prototypes;
    return prototypes;
}

class CCommandFactory : public CFactory
{
public:
    CPersistent* Create(CTokenReader& reader, int key) override
    {
        std::unique_ptr<CCommand> command = CreateCommandByType(reader, key);
        if (!command)
            reader.SkipUnexpected();
        return command.release();
    }
};

} // namespace

void RegisterCommandPrototype(std::unique_ptr<CCommand> prototype)
{
    GetPrototypes().Insert(prototype.release());
}

std::unique_ptr<CCommand> CreateCommandByType(CTokenReader& reader, int typeId)
{
    const CCommand* prototype = GetPrototypes().Find({static_cast<unsigned int>(typeId)});
    if (!prototype)
        return nullptr;
    return prototype->Clone(reader.GetSessionName());
}

void DestroyCommandRegistry()
{
    GetPrototypes().DeleteAll();
}

int GetCommandPrototypeCount()
{
    return GetPrototypes().GetSize();
}

CFactory& GetCommandFactory()
{
    static CCommandFactory factory;
    return factory;
}
