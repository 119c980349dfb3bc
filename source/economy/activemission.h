#pragma once

#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"
#include "source/country/countrytag.h"
#include "source/game/kovdate.h"
#include "source/script/eventscope.h"

class CMission;

// A country's running mission: the mission, the scope its conditions,
// effects and texts are evaluated in (the target country or province),
// a parent scope holding the owner, so that THIS names the owner, the day
// it was chosen and, for province missions, the province's owner then.
// A new one holds the null mission.
class CActiveMission : public CPersistent
{
public:
    CActiveMission();
    // The copy's target scope names the copy's own parent as THIS.
    CActiveMission(const CActiveMission& other);
    CActiveMission& operator=(const CActiveMission& other);

    // "type", "scope", "parent_scope", "start_date" and, when set, "owner".
    void WriteFields(CTokenWriter& writer) override;
    // A name the mission database does not hold leaves no mission; letters
    // of no country leave no owner.
    void ReadField(CTokenReader& reader, int key) override;

    bool HasMission() const;
    const CString& GetKey() const;
    const CMission* GetMission() const { return m_mission; }
    bool IsSuccessful();
    // The owner of the target province owns no land, or "abort" holds.
    bool ShouldAbort();
    void Execute();
    CString GetName() const;
    CString GetDescriptionText() const;
    CString GetEffectDescription();
    // The mission's own header, else the owner's default one.
    CString GetHeader() const;

    // The country whose land or relations the mission aims at.
    const CCountryTag& GetScopeCountry() const { return m_scope.GetOwnCountry(); }
    int GetScopeProvince() const { return m_scope.GetProvince(); }
    const CEventScope& GetScope() const { return m_scope; }
    const CKovDate& GetStartDate() const { return m_startDate; }
    const CCountryTag& GetOwnerTag() const { return m_owner; }

    // Back to no mission.
    void Clear();
    // Sets the mission up for the country and chooses one other than the
    // excluded, with two draws of the shared generator for the scopes and
    // one for the choice.
    void ChooseNew(const CCountryTag& tag, const CString& excluded);

private:
    CString FormatText(const CString& key, const CCountryTag& owner) const;

    CMission* m_mission;
    CEventScope m_scope;
    CEventScope m_parentScope;
    CKovDate m_startDate;
    CCountryTag m_owner;
};
