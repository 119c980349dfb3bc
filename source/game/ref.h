#pragma once

#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/cid.h"

class CReferenceObject;
class CTokenReader;
class CTokenWriter;
class CUnit;

// A command's reference to a registered object: the object's CID, which
// travels, and the object it was last resolved to, which never does. Every
// validation and execution resolves it afresh, since the object may have gone
// since. The name is for people reading a command in a debugger; no command
// uses it and it is never written.
class CRef
{
public:
    CRef() = default;
    // Refers to a live object, or to nothing for null.
    explicit CRef(CReferenceObject* object, const CString& name = CString());

    // Looks the id up again; null when no object is registered under it.
    CReferenceObject* Resolve();
    // The same when the object is of class T; an id that names an object of
    // another class resolves to null.
    template <class T>
    T* ResolveAs()
    {
        T* object = dynamic_cast<T*>(Resolve());
        m_object = object;
        return object;
    }
    // The unit of the id; null for any other object, and for an id that
    // names nothing.
    CUnit* ResolveUnit();
    // The object found by the last resolution.
    CReferenceObject* GetObject() const { return m_object; }
    const CID& GetID() const { return m_id; }
    const CString& GetName() const { return m_name; }

    // "key = { id = number type = type }" and a line break.
    void Write(CTokenWriter& writer, int key) const;
    // The id block of the current pair; the reference is unresolved after.
    void Read(CTokenReader& reader);

private:
    CReferenceObject* m_object = nullptr;
    CID m_id;
    CString m_name;
};

// One id block under the same key for each reference, in list order.
void WriteRefList(CTokenWriter& writer, int key, const CList<CRef>& refs);
// Appends the reference of the current pair.
void ReadRefInto(CTokenReader& reader, CList<CRef>& refs);
