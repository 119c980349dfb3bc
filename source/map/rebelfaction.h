#pragma once

#include <vector>

#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/cid.h"
#include "morvanelib/tokens/referenceobject.h"
#include "source/country/countrytag.h"

class CArmy;
class CGovernment;
class CProvince;
class CRebelType;
class CUnit;

// One rebel movement: rebels of one type that rose in a home province of
// one country, fight one target country, command rebel armies and hold the
// provinces they took. The game state owns the factions, saves them and
// deletes an ended one after its daily update.
class CRebelFaction : public CReferenceObject
{
public:
    // Factions, rebel armies and rebel regiments share this id type.
    static constexpr unsigned int kIdType = 39;

    // For reading a save.
    CRebelFaction();
    // A new faction fighting the target from the home province.
    CRebelFaction(const CCountryTag& target, CProvince& home, CRebelType& type);
    CRebelFaction(const CRebelFaction&) = delete;
    CRebelFaction& operator=(const CRebelFaction&) = delete;
    // Deletes the armies still standing and gives the held provinces back to
    // their owners' control.
    ~CRebelFaction() override;

    // Forgets its armies and provinces, so that deleting it changes nothing
    // in a world that is being reset or was only checked.
    void Abandon();

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    // A faction read with a type and a home province on the map.
    bool IsSound() const { return m_type != nullptr && m_home != nullptr; }

    CRebelType* GetType() const { return m_type; }
    CProvince* GetHomeProvince() const { return m_home; }
    const CCountryTag& GetCountry() const { return m_country; }
    CGovernment* GetGovernment() const { return m_government; }
    const CCountryTag& GetIndependence() const { return m_independence; }
    const CCountryTag& GetRebelTag() const { return m_rebelTag; }
    const CCountryTag& GetTarget() const { return m_target; }
    const CString& GetName() const { return m_name; }
    const CList<CID>& GetArmies() const { return m_armies; }
    const CList<int>& GetProvinces() const { return m_provinces; }
    bool IsEnded() const { return m_ended; }
    bool HasIndependence() const { return m_independence.GetIndex() != 0; }

    // The type's texts with the faction's variables: COUNTRY, INDEP and EVIL
    // (the adjectives of its country, the country it frees and its target).
    CString GetLocalisedText(const CString& key) const;
    CString GetDescription() const;
    CString GetArmyName() const;

    // The country is at war with the target.
    bool IsHostileTo(int countryIndex) const;
    // Rebels of this faction may stand in the province.
    bool CanEnter(const CProvince& province) const;
    // May defect or break away: no capital, enterable, and a core of the
    // country the faction frees or a defection type.
    bool IsBreakawayProvince(const CProvince& province) const;
    // With a country index, that country's provinces in or beside the home
    // province's owner area; with 0, the faction's own provinces.
    void CollectBreakawayProvinces(std::vector<CProvince*>& provinces, int countryIndex) const;
    // Listed, or one of the armies stands there.
    bool HoldsProvince(int provinceId) const;
    // The armies that still exist, in list order.
    void CollectArmyUnits(std::vector<CArmy*>& armies) const;
    bool HasArmyNamed(const CString& name) const;
    bool HasRegimentNamed(const CString& name) const;
    bool HasArmy(const CID& id) const { return m_armies.Contains(id); }
    void RemoveProvince(int provinceId) { m_provinces.Remove(provinceId); }
    void RemoveArmy(const CUnit& unit);
    // Rebel control of the province begins: the type's siege effect may run,
    // and the province joins the list.
    void OnProvinceTaken(int provinceId);

    // Revolts (source/map/rebelrevolt.cpp). Raises an army of size regiments
    // (1 to 4) in the province; the null id for size 0.
    CID RiseUp(CProvince& province, int size);
    // "1ST ...", "2ND ...": the first ordinal that no army bears.
    CString GetUniqueArmyName() const;

    // Movement (source/map/rebelmovement.cpp).
    void WithdrawFromBattles();
    CProvince* ChooseMarchTarget(CArmy& army);
    void MoveArmies();

    void DailyUpdate();
    // Defection and independence (source/map/rebelindependence.cpp).
    void MonthlyUpdate();
    // The existing country a province of a defection type goes to; the null
    // tag when none.
    CCountryTag GetDefectionTarget(const CProvince* province) const;
    // The country scripts mean by "REB" for the province: the one an
    // independence faction frees, else the one the province defects to.
    CCountryTag GetScriptCountry(const CProvince* province) const;
    // Frees the country: 0 for the faction's own provinces and wars with the
    // former owners, else the breakaway provinces of that country and no war.
    bool DeclareIndependence(int countryIndex);

private:
    void ChooseGovernment();
    CCountryTag ReadTag(CTokenReader& reader);
    CArmy* ResolveArmy(const CID& id) const;
    void ReturnProvinces(bool applyEffects);
    void DropLostArmies();
    void DefectProvince(CProvince& province, const CCountryTag& target);
    void HandArmiesOver(CProvince* onlyIn, const CCountryTag& owner, bool moveLeaders);
    // Moves the army and the faction's armies beside it out of the battle
    // province; true when one of them moved.
    bool WithdrawFrom(CArmy& army, const std::vector<CUnit*>& ours);
    // Whether a smart type judges the battle lost, marching units counted;
    // our side's units are then handled.
    bool JudgesLost(CArmy& army, std::vector<CUnit*>& ours, std::vector<CUnit*>& theirs,
                    std::vector<CUnit*>& handled, int ourDice, int theirDice) const;

    CRebelType* m_type = nullptr;
    CProvince* m_home = nullptr;
    CCountryTag m_country;
    CGovernment* m_government = nullptr;
    CCountryTag m_independence;
    CCountryTag m_rebelTag;
    CString m_name;
    CCountryTag m_target;
    CList<CID> m_armies;
    bool m_ended = false;
    CList<int> m_provinces;
};

// The registered faction of the id; null for any other id.
CRebelFaction* FindRebelFactionById(const CID& id);
