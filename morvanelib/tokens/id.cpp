#include "morvanelib/tokens/id.h"

#include <utility>

#include "morvanelib/core/hashtable.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/machineidtype.h"
#include "morvanelib/tokens/referenceobject.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"

namespace {

constexpr unsigned int kBaseType = 4712;
constexpr unsigned int kTableBuckets = 8191;
// The type of an unregistered object's id: views test it before a lookup.
constexpr unsigned int kUnregisteredType = 0xFFFE;

struct CReferenceObjectIdOf
{
    CID operator()(const CReferenceObject& object) const { return object.GetID(); }
};

using CIdentityTable = CHashTable<CReferenceObject, CReferenceObjectIdOf>;
using CNameRegistry = CArray<std::pair<CString, CSession*>>;

// Plain pointers rather than owning objects, so that objects destroyed at
// process exit can still unregister safely.
struct CIdentitySystem
{
    unsigned short machineType;
    unsigned int counter;
    CIdentityTable* runtimeTable;
    CIdentityTable* baseTable;
    CNameRegistry* names;
    bool initialised;
};

CIdentitySystem g_ids = {};

CIdentityTable* TableFor(const CID& id)
{
    return id.type <= kBaseType ? g_ids.baseTable : g_ids.runtimeTable;
}

void FreeNames()
{
    delete g_ids.names;
    g_ids.names = nullptr;
}

} // namespace

CID CID::New()
{
    ++g_ids.counter;
    return CID{kBaseType + g_ids.machineType, g_ids.counter};
}

CID CID::Reserve(unsigned int count)
{
    const CID first{kBaseType + g_ids.machineType, g_ids.counter + 1};
    g_ids.counter += count + 1;
    return first;
}

void InitIDSystem(int counterStart, int machineType)
{
    g_ids.machineType = static_cast<unsigned short>(machineType);
    if (counterStart == 0) {
        if (g_ids.runtimeTable) {
            FreeNames();
            g_ids.runtimeTable->ForEach([](CReferenceObject* object) { object->m_registered = false; });
            g_ids.runtimeTable->RemoveAll();
            g_ids.initialised = false;
        }
        g_ids.counter = 0;
    } else {
        g_ids.counter = static_cast<unsigned int>(counterStart);
    }
    if (!g_ids.runtimeTable)
        g_ids.runtimeTable = new CIdentityTable(kTableBuckets);
    if (!g_ids.baseTable)
        g_ids.baseTable = new CIdentityTable(kTableBuckets);
    if (!g_ids.names)
        g_ids.names = new CNameRegistry;
    g_ids.initialised = true;
}

void ShutdownIDSystem()
{
    FreeNames();
    for (CIdentityTable** table : {&g_ids.runtimeTable, &g_ids.baseTable}) {
        if (!*table)
            continue;
        (*table)->ForEach([](CReferenceObject* object) { object->m_registered = false; });
        delete *table;
        *table = nullptr;
    }
    g_ids.initialised = false;
}

// An id entry of a save game with the number 0 would restart the counter
// and forget every run-time identity; it is ignored.
void SyncIDCounter(const CID& id)
{
    if (id.type - kBaseType != g_ids.machineType || id.number == 0)
        return;
    InitIDSystem(static_cast<int>(id.number), g_ids.machineType);
}

void SetIDMachineType(int machineType)
{
    g_ids.machineType = static_cast<unsigned short>(machineType);
}

CID GetLastIDOfMachine()
{
    return CID{kBaseType + g_ids.machineType, g_ids.counter};
}

bool IsIDOfMachine(const CID& id, int machineType)
{
    return machineType >= 0 && id.type >= kBaseType && id.type - kBaseType == static_cast<unsigned int>(machineType);
}

void InitMachineIdTable(CArray<CID>& table, int count)
{
    table.SetSize(count > 0 ? count : 0);
    for (int index = 0; index < table.GetSize(); ++index)
        table.SetAt(index, CID{kBaseType + index, 0});
    const auto raise = [&table](CReferenceObject* object) { RaiseMachineIdTable(table, object->GetID()); };
    for (const CIdentityTable* identities : {g_ids.runtimeTable, g_ids.baseTable}) {
        if (identities)
            identities->ForEach(raise);
    }
}

void RaiseMachineIdTable(CArray<CID>& table, const CID& id)
{
    const unsigned int entry = id.type - kBaseType;
    if (id.type < kBaseType || entry >= static_cast<unsigned int>(table.GetSize()))
        return;
    if (id.number > table.GetAt(entry).number)
        table.SetAt(entry, id);
}

CReferenceObject* LookupPersistentObject(const CID& id)
{
    const CIdentityTable* table = TableFor(id);
    return table ? table->Find(id) : nullptr;
}

void RegisterNamedReference(const CString& name, CSession* session)
{
    if (!g_ids.initialised)
        InitIDSystem(0, 0);
    g_ids.names->Add({name, session});
}

CSession* FindNamedReference(const CString& name)
{
    if (!g_ids.names)
        return nullptr;
    for (const auto& [entryName, session] : *g_ids.names) {
        if (entryName == name)
            return session;
    }
    return nullptr;
}

void RemoveNamedReference(const CString& name)
{
    if (!g_ids.names)
        return;
    for (int index = g_ids.names->GetSize() - 1; index >= 0; --index) {
        if (g_ids.names->GetAt(index).first == name) {
            g_ids.names->RemoveAt(index);
            return;
        }
    }
}

void RemoveNamedReference(const CSession* session)
{
    if (!g_ids.names)
        return;
    for (int index = 0; index < g_ids.names->GetSize(); ++index) {
        if (g_ids.names->GetAt(index).second == session) {
            g_ids.names->RemoveAt(index);
            return;
        }
    }
}

CReferenceObject::CReferenceObject(const CID& id) : m_id(id)
{
    CReferenceObject::SetID(id);
}

CReferenceObject::~CReferenceObject()
{
    CReferenceObject::Unregister();
}

void CReferenceObject::WriteFields(CTokenWriter& writer)
{
    CPersistent::WriteFields(writer);
    writer.WriteKeyID(kKeywordId, m_id);
}

void CReferenceObject::ReadField(CTokenReader& reader, int key)
{
    if (key != kKeywordId) {
        CPersistent::ReadField(reader, key);
        return;
    }
    const CID id = reader.ReadID();
    // The tables find an entry by the id it holds, so an object registered
    // under its old id leaves that entry before the id changes.
    if (m_registered)
        Unregister();
    m_id = id;
}

bool CReferenceObject::SetID(CID id)
{
    const CIdentityTable* existing = TableFor(id);
    if (existing && existing->Find(id)) {
        CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR)
            << "Failed to create id " << id.number << " " << id.type << ". Allready exists in game.\n";
    }
    if (id == CID{})
        id = CID::New();
    if (m_registered)
        Unregister();
    m_id = id;
    CIdentityTable* table = TableFor(m_id);
    if (table)
        table->Insert(this);
    m_registered = true;
    // An id of ours given from outside the counter (a command or a save that
    // names it) is never handed out again, and the counter a save keeps is
    // the one the unbroken game goes on with.
    if (IsIDOfMachine(m_id, g_ids.machineType) && m_id.number > g_ids.counter)
        g_ids.counter = m_id.number;
    return table != nullptr;
}

void CReferenceObject::AssignNewID()
{
    SetID(CID::New());
}

// The flag is cleared too: a second Unregister must not remove the entry of
// another object that happens to hold the overwritten id.
bool CReferenceObject::Unregister()
{
    if (!g_ids.runtimeTable || !g_ids.baseTable || !m_registered)
        return false;
    TableFor(m_id)->RemoveItem(this);
    m_id = CID{kUnregisteredType, m_id.number};
    m_registered = false;
    return true;
}
