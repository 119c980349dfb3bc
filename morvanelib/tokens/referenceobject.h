#pragma once

#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/persistent.h"

// A persistent object with a game-wide identity: registered under its CID in
// the identity tables, it can be found again with LookupPersistentObject.
class CReferenceObject : public CPersistent
{
public:
    CReferenceObject() = default;
    // Registers the object under the id at once.
    explicit CReferenceObject(const CID& id);
    // A copy carries the identity but is not registered under it.
    CReferenceObject(const CReferenceObject& other) : CPersistent(other), m_id(other.m_id) {}
    CReferenceObject& operator=(const CReferenceObject&) = delete;
    ~CReferenceObject() override;

    void WriteFields(CTokenWriter& writer) override;
    // Reads "id" without registering the object; subclasses call SetID.
    void ReadField(CTokenReader& reader, int key) override;

    // Registers the object under the id, or under a new id for the null id.
    // An object registered later under an id shadows the earlier one.
    virtual bool SetID(CID id);
    virtual void AssignNewID();
    // Leaves the object with an id that names nothing (type 0xFFFE).
    virtual bool Unregister();

    CID GetID() const { return m_id; }
    bool IsRegistered() const { return m_registered; }

private:
    friend void InitIDSystem(int counterStart, int machineType);
    friend void ShutdownIDSystem();

    CID m_id;
    bool m_registered = false;
};
