#pragma once

#include "morvanelib/core/string.h"
#include "source/diplomacy/relation.h"

// The relation kinds other than trade routes (traderoute.h). Each says when
// it ends and where its status records point to it.

// The two countries fight together until they share a faction.
class CAlliance : public CRelation
{
public:
    bool ShouldEnd() const override;
    int GetTypeToken() const override;
    void Register() override;
    void Unregister() override;
    ERelationSlot GetSlot() const override { return kSlotAlliance; }
};

// The first country guarantees the second for twenty years.
class CGuarantee : public CRelation
{
public:
    bool ShouldEnd() const override;
    int GetTypeToken() const override;
    void Register() override { LinkSlot(true); }
    void Unregister() override { LinkSlot(false); }
    ERelationSlot GetSlot() const override { return kSlotGuarantee; }
    // Set on a guarantee that a faction's rules give; never saved.
    bool IsFactionGuarantee() const { return m_faction; }
    void SetFactionGuarantee(bool faction) { m_faction = faction; }

private:
    bool m_faction = false;
};

class CNap : public CRelation
{
public:
    bool ShouldEnd() const override { return false; }
    int GetTypeToken() const override;
    void Register() override { LinkSlot(true); }
    void Unregister() override { LinkSlot(false); }
    ERelationSlot GetSlot() const override { return kSlotNap; }
};

// A bond of the second country to the first.
class CDependency : public CRelation
{
public:
    bool ShouldEnd() const override { return false; }
};

// The first country is the overlord, the second its subject.
class CVassal : public CDependency
{
public:
    int GetTypeToken() const override;
    void Register() override;
    void Unregister() override;
    ERelationSlot GetSlot() const override { return kSlotVassal; }

private:
    void UpdateOverlords() const;
};

// A claim of the first country on the second for a year; kept in the first
// country's record only.
class CCasusBelli : public CRelation
{
public:
    bool ShouldEnd() const override;
    int GetTypeToken() const override;
    void Register() override;
    void Unregister() override;
    CKovDate GetEndDate() const;
};

class CEmbargo : public CRelation
{
public:
    bool ShouldEnd() const override { return false; }
    int GetTypeToken() const override;
    void Register() override;
    void Unregister() override;
    ERelationSlot GetSlot() const override { return kSlotEmbargo; }
};

// A draw of one country towards the faction of the other, which gives the
// drawn country the faction's align modifier while it lasts.
class CFactionDraw : public CRelation
{
public:
    // A shared faction or a side without land ends it at once, else the
    // period's define in whole days; a negative define never ends it.
    bool ShouldEnd() const override;
    void Register() override;
    void Restore() override;
    void Unregister() override;
    CKovDate GetEndDate() const;
    // The faction whose modifier the start gave, which the end takes back:
    // the drawing country may have joined another since.
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

protected:
    bool IsHeldBothWays() const override { return false; }
    virtual CCountryTag GetDrawn() const = 0;
    virtual CCountryTag GetDrawing() const = 0;
    // The define that gives the period in days.
    virtual int GetPeriodDefine() const = 0;

private:
    void Link();

    CString m_faction;
    // Saves made before the faction was kept take the drawing country's.
    bool m_factionRead = false;
};

// The first country draws the second towards its faction; kept in the
// second country's record towards the first.
class CInfluence : public CFactionDraw
{
public:
    // Besides, a subject is no longer drawn.
    bool ShouldEnd() const override;
    int GetTypeToken() const override;
    ERelationSlot GetSlot() const override { return kSlotInfluence; }

protected:
    CCountryTag GetSlotHolder() const override { return GetSecond(); }
    CCountryTag GetDrawn() const override { return GetSecond(); }
    CCountryTag GetDrawing() const override { return GetFirst(); }
    int GetPeriodDefine() const override;
};

// The first country aligns towards the second, a faction leader; kept in the
// first country's record towards the second.
class CAlign : public CFactionDraw
{
public:
    int GetTypeToken() const override;
    ERelationSlot GetSlot() const override { return kSlotAlign; }

protected:
    CCountryTag GetDrawn() const override { return GetFirst(); }
    CCountryTag GetDrawing() const override { return GetSecond(); }
    int GetPeriodDefine() const override;
};

// Kept in the relation list only, for twenty years.
class CWarning : public CRelation
{
public:
    bool ShouldEnd() const override;
    int GetTypeToken() const override;
    void Register() override {}
    void Unregister() override {}
};

// A new, empty relation of the kind of the save key; null for a key that
// names no kind.
CRelation* CreateRelation(int typeToken);
