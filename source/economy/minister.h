#pragma once

#include <utility>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/referenceobject.h"
#include "source/game/kovdate.h"

class CCountryTag;
class CGovernmentPosition;
class CIdeology;
class CMinisterType;

// A person who may serve in a country's cabinet: the posts he can hold, each
// with the personality he brings to it. A country's "ministers" block
// defines its ministers, each under its id number (type 38); saves name them
// by that number only.
class CMinister : public CReferenceObject
{
public:
    static constexpr unsigned int kIdType = 38;

    CMinister();
    // Registers the minister under the id at once.
    explicit CMinister(unsigned int id);

    // Nothing: the definitions come from the country files.
    void WriteFields(CTokenWriter&) override {}
    void ReadField(CTokenReader& reader, int key) override;
    virtual bool IsValid() const { return true; }

    const CString& GetName() const { return m_name; }
    const CKovDate& GetStartDate() const { return m_startDate; }
    const CKovDate& GetDeathDate() const { return m_deathDate; }
    CIdeology* GetIdeology() const { return m_ideology; }
    CFixedPoint GetLoyalty() const { return m_loyalty; }
    const CString& GetPicture() const { return m_picture; }

    bool HasPosition(const CGovernmentPosition* position) const;
    // Started on or before the date and dead on or after it.
    bool IsAliveOn(const CKovDate& date) const { return m_startDate <= date && date <= m_deathDate; }
    // The type of the first post of the position, else the null type.
    CMinisterType* GetTypeForPosition(const CGovernmentPosition* position) const;
    // Takes the minister out of the country's cabinet and its available
    // ministers and tells the local player of his death.
    void PostDeathMessage(const CCountryTag& country);

protected:
    void SetName(const CString& name) { m_name = name; }

private:
    void ReadPosition(CTokenReader& reader);
    void RemoveFromCabinet(const CCountryTag& country);

    CString m_name;
    CKovDate m_startDate;
    CKovDate m_deathDate;
    CList<std::pair<CGovernmentPosition*, CMinisterType*>> m_positions;
    CIdeology* m_ideology;
    CFixedPoint m_loyalty;
    CString m_picture;
};

// An empty post.
class CNullMinister : public CMinister
{
public:
    CNullMinister();
    bool IsValid() const override { return false; }
};

CMinister* GetNullMinister();
void DestroyNullMinister();
// The minister of an id, or null.
CMinister* FindMinister(unsigned int id);

// The highest minister id given out by the definitions read so far.
unsigned int GetHighestMinisterId();
void RaiseHighestMinisterId(unsigned int id);
// Forgets the definitions read so far: the highest id goes back to 0.
void ResetHighestMinisterId();
