#pragma once

#include "morvanelib/core/array.h"
#include "morvanelib/tokens/cid.h"

class CReferenceObject;
class CSession;
class CString;

// The bucket of an id in the identity tables.
inline unsigned int GetKeyHash(const CID& id)
{
    return (id.type << 16) + id.number;
}

// A counter start of 0 forgets the run-time identities (types above 4712) and
// the named references; any other start only moves the counter.
void InitIDSystem(int counterStart, int machineType);
void ShutdownIDSystem();
// Moves this machine's counter to the number of an id of its own type.
void SyncIDCounter(const CID& id);
// Sizes the table to count and sets entry i to {4712 + i, the highest number
// registered under that type}.
void InitMachineIdTable(CArray<CID>& table, int count);
// Raises the table's entry for the id's type to the id's number; ids of
// other types are left out.
void RaiseMachineIdTable(CArray<CID>& table, const CID& id);
// The object registered last under the id, or null.
CReferenceObject* LookupPersistentObject(const CID& id);

// Sessions are named references: the registry keeps the name it is given and
// never looks into the session, so identities need nothing of the network.
void RegisterNamedReference(const CString& name, CSession* session);
CSession* FindNamedReference(const CString& name);
void RemoveNamedReference(const CString& name);
// Removes the session's own entry, wherever it stands: another session of
// the same name keeps its entry.
void RemoveNamedReference(const CSession* session);
