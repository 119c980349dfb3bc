/*
 * Holds an object as its id and looks it up again on each resolution, so the pointer is just the
 * latest answer. Writing sends the id without pointer or name; after reading, a reference must be
 * resolved before GetObject gives anything.
 */
#include "source/game/ref.h"

#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/referenceobject.h"
#include "morvanelib/tokens/token.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/units/unit.h"

CRef::CRef(CReferenceObject* object, const CString& name)
    : m_object(object), m_id(object != nullptr ? object->GetID() : CID()), m_name(name)
{
}

CReferenceObject* CRef::Resolve()
{
    m_object = LookupPersistentObject(m_id);
    return m_object;
}

CUnit* CRef::ResolveUnit()
{
    return ResolveAs<CUnit>();
}

void CRef::Write(CTokenWriter& writer, int key) const
{
    writer.WriteKeyID(key, m_id);
    writer.WriteTokenId(kTokenLineBreak);
}

void CRef::Read(CTokenReader& reader)
{
    m_object = nullptr;
    m_id = reader.ReadID();
    m_name = reader.GetSessionName();
}

void WriteRefList(CTokenWriter& writer, int key, const CList<CRef>& refs)
{
    // Each reference repeats the key, so three make three pairs, which ReadRefInto takes back one
    // per call.
    for (const CList<CRef>::CNode* node = refs.GetHead(); node; node = node->next)
        node->value.Write(writer, key);
}

void ReadRefInto(CTokenReader& reader, CList<CRef>& refs)
{
    CRef ref;
    ref.Read(reader);
    refs.AddTail(ref);
}
