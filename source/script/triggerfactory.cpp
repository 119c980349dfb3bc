/*
 * Builds the child conditions of a trigger while a script is being read. CTrigger::HandleToken
 * looks the key up in the keyword table first, then tries its text as a database entry, a region
 * name and finally a country tag, province number or scope word. Whatever is made carries a flag
 * saying whether a block or a single value follows, and that decides how ReadChild reads it.
 * Blocks nest because CTrigger::ReadField leads back to HandleToken. A key that nothing recognises
 * is skipped together with its value, and the parent goes on without it.
 */
#include <cstddef>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"
#include "source/common/fieldreading.h"
#include "source/economy/governmentposition.h"
#include "source/economy/ideology.h"
#include "source/economy/law.h"
#include "source/economy/technology.h"
#include "source/map/map.h"
#include "source/script/contexttrigger.h"
#include "source/script/countrystandingtriggers.h"
#include "source/script/countrystatetriggers.h"
#include "source/script/countryvaluetriggers.h"
#include "source/script/datetriggers.h"
#include "source/script/diplomacytriggers.h"
#include "source/script/flagtriggers.h"
#include "source/script/iteratingtriggers.h"
#include "source/script/politicstriggers.h"
#include "source/script/provincefeaturetriggers.h"
#include "source/script/provincetriggers.h"
#include "source/script/trigger.h"
#include "source/script/unittriggers.h"
#include "source/script/valuetriggers.h"
#include "source/units/subunitdatabase.h"

namespace
{

using CMakeTrigger = CTrigger* (*)(const char* className);

// Gives a class with a default constructor the signature the table needs. The name is ignored
// because T alone decides what is made; makers that serve several rows, such as
// MakeCountryValueTrigger, are handed the name to tell the rows apart.
template <class T>
CTrigger* Built(const char*)
{
    return new T();
}

// The kind is a template argument because the table holds plain function pointers, which cannot
// carry data. Each kind therefore gets a function of its own, and must be an object with static
// storage to be usable as a reference argument.
template <const CRulingPartyTrigger::CKind& TKind>
CTrigger* RulingParty(const char*)
{
    return new CRulingPartyTrigger(TKind);
}

// One row of the keyword table. A new keyword needs a row here, or FindTriggerKeyword misses it
// and its text is tried as a name instead.
struct CTriggerKeyword
{
    int keyword;
    // Passed to make as it stands; it has no effect in rows whose maker ignores it, such as those
    // using Built or RulingParty.
    const char* className;
    CMakeTrigger make;
    // Must agree with how the class reads itself: when false, a block after the key is reported
    // and dropped; when true, the child is filled through ReadBlockInto and its ReadValue is not
    // called from here.
    bool readsBlock;
};

// The keywords of conditions, with the class each makes and whether it reads
// a block or a single value.
constexpr CTriggerKeyword kTriggerKeywords[] = {
    {kKeywordActiveMission, "CActiveMissionTrigger", Built<CActiveMissionTrigger>, false},
    {kKeywordAi, "CIsAiTrigger", Built<CIsAiTrigger>, false},
    {kKeywordAllianceWith, "CAllianceWithTrigger", Built<CAllianceWithTrigger>, false},
    {kKeywordAlways, "CAlwaysTrigger", Built<CAlwaysTrigger>, false},
    {kKeywordAnd, "CAndTrigger", Built<CAndTrigger>, true},
    {kKeywordAnyCore, "CAnyCoreTrigger", Built<CAnyCoreTrigger>, true},
    {kKeywordAnyNeighborCountry, "CAnyNeighborCountryTrigger", Built<CAnyNeighborCountryTrigger>, true},
    {kKeywordAnyNeighborProvince, "CAnyNeighborProvinceTrigger", Built<CAnyNeighborProvinceTrigger>, true},
    {kKeywordAnyOwnedProvince, "CAnyOwnedProvinceTrigger", Built<CAnyOwnedProvinceTrigger>, true},
    {kKeywordBlockade, "CBlockadeTrigger", MakeCountryValueTrigger, false},
    {kKeywordCanCreateVassals, "CCanCreateVassalsTrigger", MakeCountryStandingTrigger, false},
    {kKeywordCapital, "CCapitalTrigger", MakeProvinceTrigger, false},
    {kKeywordCasusBelli, "CCasusBelliTrigger", MakeCountryLinkTrigger, false},
    {kKeywordCheckVariable, "CVariableTrigger", Built<CVariableTrigger>, true},
    {kKeywordContinent, "CContinentTrigger", Built<CContinentTrigger>, false},
    {kKeywordControlledBy, "CControlledByTrigger", Built<CControlledByTrigger>, false},
    {kKeywordControls, "CControlsTrigger", MakeProvinceTrigger, false},
    {kKeywordCountryUnitsInProvince, "CCountryUnitsInProvinceTrigger", Built<CCountryUnitsInProvinceTrigger>, false},
    {kKeywordCrudeOil, "CCrudeOilTrigger", MakeCountryValueTrigger, false},
    {kKeywordDissent, "CDissentTrigger", MakeCountryValueTrigger, false},
    {kKeywordEmpty, "CEmptyTrigger", MakeProvinceTrigger, false},
    {kKeywordEnergy, "CEnergyTrigger", MakeCountryValueTrigger, false},
    {kKeywordExists, "CExistsTrigger", Built<CExistsTrigger>, false},
    {kKeywordFaction, "CFactionTrigger", Built<CFactionTrigger>, false},
    {kKeywordFactionProgress, "CFactionProgressTrigger", Built<CFactionProgressTrigger>, false},
    {kKeywordGovernment, "CGovernmentTrigger", Built<CGovernmentTrigger>, false},
    {kKeywordGovernmentInExile, "CIsGovernmentInExileTrigger", Built<CIsGovernmentInExileTrigger>, false},
    {kKeywordGuarantee, "CGuaranteeTrigger", MakeCountryLinkTrigger, false},
    {kKeywordHasBuilding, "CHasBuildingTrigger", Built<CHasBuildingTrigger>, false},
    {kKeywordHasCountryFlag, "CHasCountryFlagTrigger", Built<CHasCountryFlagTrigger>, false},
    {kKeywordHasCountryModifier, "CHasCountryModifierTrigger", Built<CHasCountryModifierTrigger>, false},
    {kKeywordHasEmptyAdjacentProvince, "CHasEmptyAdjacentProvinceTrigger", MakeProvinceTrigger, false},
    {kKeywordHasGlobalFlag, "CHasGlobalFlagTrigger", Built<CHasGlobalFlagTrigger>, false},
    {kKeywordHasLeader, "CHasLeaderTrigger", Built<CHasLeaderTrigger>, false},
    {kKeywordHasProvinceModifier, "CHasProvinceModifierTrigger", Built<CHasProvinceModifierTrigger>, false},
    {kKeywordIdeology, "CIsIdeologyEqualTrigger", Built<CIsIdeologyEqualTrigger>, false},
    {kKeywordIdeologyGroup, "CIdeologyGroupTrigger", Built<CIdeologyGroupTrigger>, false},
    {kKeywordIsBlockaded, "CIsBlockadedTrigger", MakeProvinceTrigger, false},
    {kKeywordIsCapital, "CIsCapitalTrigger", MakeProvinceTrigger, false},
    {kKeywordIsCore, "CIsCoreTrigger", Built<CIsCoreTrigger>, false},
    {kKeywordIsInAnyFaction, "CIsInAnyFactionTrigger", MakeCountryStandingTrigger, false},
    {kKeywordIsMissionCountry, "CIsMissionCountryTrigger", Built<CIsMissionCountryTrigger>, false},
    {kKeywordIsMissionProvince, "CIsMissionProvinceTrigger", Built<CIsMissionProvinceTrigger>, false},
    {kKeywordIsPossibleVassal, "CIsPossibleVassalTrigger", MakeCountryLinkTrigger, false},
    {kKeywordIsSubject, "CIsSubjectTrigger", MakeCountryStandingTrigger, false},
    {kKeywordIsThreatend, "CIsThreatendTrigger", Built<CIsThreatendTrigger>, false},
    {kKeywordLastMission, "CLastMissionTrigger", Built<CLastMissionTrigger>, false},
    {kKeywordLostIC, "CLostICTrigger", MakeCountryValueTrigger, false},
    {kKeywordLostNational, "CNationalProvinceTigger", MakeCountryValueTrigger, false},
    {kKeywordManpower, "CManpowerTrigger", MakeCountryValueTrigger, false},
    {kKeywordManpowerPercentage, "CManpowerPercentTrigger", MakeCountryValueTrigger, false},
    {kKeywordMaxManpower, "CMaxManpowerTrigger", MakeCountryValueTrigger, false},
    {kKeywordMaxManpowerGreaterThan, "CMaxManpowerGreaterThanTrigger", MakeCountryValueTrigger, false},
    {kKeywordMetal, "CMetalTrigger", MakeCountryValueTrigger, false},
    {kKeywordMilitaryAccess, "CGrantsMilitaryAccessTrigger", MakeCountryLinkTrigger, false},
    {kKeywordMinisterAlive, "CIsMinisterAliveTrigger", Built<CIsMinisterAliveTrigger>, false},
    {kKeywordMoney, "CMoneyTrigger", MakeCountryValueTrigger, false},
    {kKeywordMonth, "CMonthTrigger", Built<CMonthTrigger>, false},
    {kKeywordNationalUnity, "CNationalUnityTrigger", MakeCountryValueTrigger, false},
    {kKeywordNationalism, "CNationalismTrigger", MakeProvinceLevelTrigger, false},
    {kKeywordNeighbour, "CNeighbourTrigger", MakeCountryLinkTrigger, false},
    {kKeywordNeutrality, "CNeutralityTrigger", MakeCountryValueTrigger, false},
    {kKeywordNonAggressionPact, "CNonAgggressionPactTrigger", MakeCountryLinkTrigger, false},
    {kKeywordNot, "CNotTrigger", Built<CNotTrigger>, true},
    {kKeywordNumInFaction, "CNumInFactionTrigger", MakeCountryStandingTrigger, false},
    {kKeywordNumOfAllies, "CNumOfAlliesTrigger", MakeCountryStandingTrigger, false},
    {kKeywordNumOfCities, "CNumOfCitiesTrigger", Built<CNumOfCitiesTrigger>, false},
    {kKeywordNumOfConvoys, "CNumOfConvoysTrigger", MakeCountryValueTrigger, false},
    {kKeywordNumOfPorts, "CNumOfPortsTrigger", MakeProvinceTrigger, false},
    {kKeywordNumOfRevolts, "CNumOfRevoltsTrigger", MakeCountryValueTrigger, false},
    {kKeywordNumOfVassals, "CNumOfVassalsTrigger", MakeCountryStandingTrigger, false},
    {kKeywordOr, "COrTrigger", Built<COrTrigger>, true},
    {kKeywordOrganisation, "CRulingOrganisationTrigger", RulingParty<CRulingPartyTrigger::kOrganisation>, false},
    {kKeywordOwnedBy, "COwnedByTrigger", Built<COwnedByTrigger>, false},
    {kKeywordOwns, "COwnsTrigger", Built<COwnsTrigger>, false},
    {kKeywordPopularity, "CRulingPopularityTrigger", RulingParty<CRulingPartyTrigger::kPopularity>, false},
    {kKeywordPort, "CPortTrigger", MakeProvinceTrigger, false},
    {kKeywordProvinceId, "CProvinceIdTrigger", MakeProvinceTrigger, false},
    {kKeywordPureRevoltRisk, "CPureRevoltRiskTrigger", MakeProvinceLevelTrigger, false},
    {kKeywordRareMaterials, "CRareMaterialsTrigger", MakeCountryValueTrigger, false},
    {kKeywordRegion, "CRegionTrigger", Built<CRegionTrigger>, false},
    {kKeywordRelation, "CRelationTrigger", Built<CRelationTrigger>, true},
    {kKeywordRemoveFow, "CFoWRemovedTrigger", Built<CFoWRemovedTrigger>, false},
    {kKeywordRevoltPercentage, "CNumOfRevoltsFractionTrigger", MakeCountryValueTrigger, false},
    {kKeywordRevoltRisk, "CRevoltRiskTrigger", MakeProvinceLevelTrigger, false},
    {kKeywordStratAlliesImpact, "CStratAlliesImpactTrigger", MakeCountryValueTrigger, false},
    {kKeywordStratBombImpact, "CStatBombImpactTrigger", MakeCountryValueTrigger, false},
    {kKeywordStratConvoyImpact, "CStratConvoyImpactTrigger", MakeCountryValueTrigger, false},
    {kKeywordSupplies, "CSuppliesTrigger", MakeCountryValueTrigger, false},
    {kKeywordTag, "CTagTrigger", Built<CTagTrigger>, false},
    {kKeywordThreat, "CThreatTrigger", Built<CThreatTrigger>, true},
    {kKeywordTotalAmountOfDivisions, "CAmountOfDivisionsTrigger", Built<CAmountOfDivisionsTrigger>, false},
    {kKeywordTotalAmountOfPlanes, "CTotalAmountOfPlanesTrigger", MakeCountryValueTrigger, false},
    {kKeywordTotalAmountOfShips, "CTotalAmountOfShipsTrigger", MakeCountryValueTrigger, false},
    {kKeywordTotalDefensives, "CTotalDefensivesTrigger", MakeCountryValueTrigger, false},
    {kKeywordTotalIc, "CTotalICTrigger", MakeCountryValueTrigger, false},
    {kKeywordTotalNumOfPorts, "CTotalNumOfPortsTrigger", MakeProvinceTrigger, false},
    {kKeywordTotalOfOursSunk, "CTotalOfOursSunkTrigger", MakeCountryValueTrigger, false},
    {kKeywordTotalOffensives, "CTotalOffensivesTrigger", MakeCountryValueTrigger, false},
    {kKeywordTotalSeaBattles, "CTotalSeaBattlesTrigger", MakeCountryValueTrigger, false},
    {kKeywordTotalSunkByUs, "CTotalSunkByUsTrigger", MakeCountryValueTrigger, false},
    {kKeywordTotalWeBomb, "CTotalWeBombTrigger", MakeCountryValueTrigger, false},
    {kKeywordTruceWith, "CTruceWithTrigger", MakeCountryLinkTrigger, false},
    {kKeywordUnitHasLeader, "CUnitHasLeaderTrigger", Built<CUnitHasLeaderTrigger>, false},
    {kKeywordUnitInBattle, "CUnitInBattleTrigger", Built<CUnitInBattleTrigger>, false},
    {kKeywordUnitsInProvince, "CUnitsInProvinceTrigger", Built<CUnitsInProvinceTrigger>, false},
    {kKeywordVassalOf, "CVassalOfTrigger", Built<CVassalOfTrigger>, false},
    {kKeywordWar, "CAtWarTrigger", MakeCountryStandingTrigger, false},
    {kKeywordWarExhaustion, "CWarexhaustionTrigger", MakeCountryValueTrigger, false},
    {kKeywordWarWith, "CWarWithTrigger", Built<CWarWithTrigger>, false},
    {kKeywordYear, "CYearTrigger", Built<CYearTrigger>, false},
};

// Scans the rows in order, so the first row for a keyword would hide a later one; otherwise their
// order does not matter. The pointer leads into the constant table and stays valid. Null means no
// row: kKeywordLimit, for one, has none and would go on to the name lookups.
const CTriggerKeyword* FindTriggerKeyword(int keyword)
{
    for (const CTriggerKeyword& row : kTriggerKeywords) {
        if (row.keyword == keyword)
            return &row;
    }
    return nullptr;
}

// A name that is no keyword, tried as a database entry in a fixed order:
// the first that knows it makes the child.
struct CNamedTrigger
{
    // The child for the name, or null when the database knows no such entry.
    CTrigger* (*make)(const CString& name);
    // Counts only when make returned a child.
    bool readsBlock;
};

// Turns a failed lookup into null, which tells MakeFromEntries to try the next database. TTrigger
// is named by the caller and TEntry is deduced from the pointer, so one template serves every
// database whose entry the trigger's constructor accepts. The caller owns the new trigger.
template <class TTrigger, class TEntry>
CTrigger* MakeHolding(TEntry* entry)
{
    return entry ? new TTrigger(*entry) : nullptr;
}

// These names win over a region of the same name, and among themselves the earlier row wins: a
// name that is both a government position and a technology makes the CGovernmentPositionTrigger.
// The lambdas capture nothing, which lets them convert to function pointers, and they ask the
// databases when a key is read, not when the table is set up. Entries loaded after a script has
// been read are therefore not found for it.
const CNamedTrigger kEntriesBeforeRegions[] = {
    {[](const CString& name) {
         return MakeHolding<CGovernmentPositionTrigger>(GetGovernmentPositionDataBase().GetByName(name));
     },
     false},
    {[](const CString& name) {
         // The only one of these named entries that is followed by a block.
         return MakeHolding<CAllOrganisationPopularityTrigger>(GetIdeologyDataBase().GetIdeologyByName(name));
     },
     true},
    {[](const CString& name) {
         return MakeHolding<CTechnologyTrigger>(GetTechnologyDataBase().GetTechnologyByName(name));
     },
     false},
};

// Reached only when no region has the name, so a region hides a sub-unit or law group called the
// same. Moving a row between the two tables changes which meaning such a name gets.
const CNamedTrigger kEntriesAfterRegions[] = {
    {[](const CString& name) {
         return MakeHolding<CSubUnitTrigger>(GetSubUnitDataBase().GetSubUnit(name));
     },
     false},
    {[](const CString& name) { return MakeHolding<CLawTrigger>(GetLawDataBase().GetLawGroupByName(name)); }, false},
};

// The result of a lookup: the new child and how to read what follows it. A null trigger means that
// nothing was made. The pointer is a plain one without a destructor behind it, so whoever receives
// it must pass it on until HandleToken puts it in the list.
struct CMadeTrigger
{
    CTrigger* trigger = nullptr;
    bool readsBlock = false;
};

// N is deduced from the array, so tables of different lengths need no separate count. The walk
// ends at the first entry that makes a child, so at most one trigger is created per name and none
// has to be thrown away.
template <size_t N>
CMadeTrigger MakeFromEntries(const CNamedTrigger (&entries)[N], const CString& name)
{
    for (const CNamedTrigger& entry : entries) {
        if (CTrigger* trigger = entry.make(name))
            return {trigger, entry.readsBlock};
    }
    return {};
}

// Takes the word and the position from the reader, so it has to run while the reader still stands
// on the key, before HandleToken skips the value.
void LogUnknownTrigger(CTokenReader& reader)
{
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Unknown trigger-type " << reader.GetKey().text << " in "
                                              << reader.GetFileName() << " near line " << reader.GetLineNumber()
                                              << "\n";
}

// A country tag, a province number or a scope word; a number outside the
// province list names nothing.
CMadeTrigger MakeContextTrigger(CTokenReader& reader)
{
    // This is the last attempt for a key, so a misspelt keyword or entry name also ends up here
    // and is reported as unknown.
    const CScopeKey key(reader.GetKey());
    if (!IsScopeKeyUsable(reader, key)) {
        // The unknown-trigger message is kept for words; a number that fails gets none from this
        // function. Both return an empty result, so the value is skipped either way.
        if (!key.IsNumber())
            LogUnknownTrigger(reader);
        return {};
    }
    return {new CContextTrigger(reader.GetKey()), true};
}

// Tries the meanings of a name from the strongest to the weakest: the first table, regions, the
// second table, then the scope keys. The order decides what an ambiguous name means in a script,
// so changing it can change conditions that already read without error.
CMadeTrigger MakeNamedTrigger(CTokenReader& reader)
{
    const CString name = reader.GetKey().text;
    CMadeTrigger made = MakeFromEntries(kEntriesBeforeRegions, name);
    if (made.trigger)
        return made;
    // While there is no map the region step finds nothing, and the name moves on to the later
    // lookups instead of failing here.
    if (const CRegion* region = GetMap() ? GetMap()->GetRegionByName(name) : nullptr)
        return {new CRegionScopeTrigger(*region), true};
    made = MakeFromEntries(kEntriesAfterRegions, name);
    // Only an empty result goes on to the scope keys, which also do the reporting, so a name found
    // in either table is never logged as unknown.
    return made.trigger ? made : MakeContextTrigger(reader);
}

// Keywords come first, so a database entry that shares its name with a keyword in the table cannot
// be reached from a script. A row's result is returned as it is: if its maker gave null, the names
// would not be tried and the key would be skipped.
CMadeTrigger MakeTrigger(CTokenReader& reader, int key)
{
    if (const CTriggerKeyword* row = FindTriggerKeyword(key))
        return {row->make(row->className), row->readsBlock};
    return MakeNamedTrigger(reader);
}

// A value given a block is dropped whole; a block given a single value reads
// as an empty block.
void ReadChild(CTokenReader& reader, CTrigger& child, bool readsBlock)
{
    if (readsBlock) {
        // The keys of the block become the child's own children. If a single value leaves it
        // empty, an and block holds and an or block does not, as their IsTrue shows.
        ReadBlockInto(reader, child);
    } else if (reader.GetValue().IsType(kTokenOpenBrace)) {
        // The child is already in its parent's list and stays there without having read a value,
        // so it still takes part in IsTrue with whatever its constructor set.
        LogDataError(reader, CString("The trigger ") + reader.GetKey().text + " takes a value, not a block");
        // The whole block has to be passed over, or its inner keys would be read as further
        // conditions of the parent. For "year = { month = 3 }" neither the brace nor the month
        // reaches the tree.
        reader.SkipValue();
    } else {
        child.ReadValue(reader);
    }
}

} // namespace

void CTrigger::HandleToken(CTokenReader& reader, int key)
{
    const CMadeTrigger made = MakeTrigger(reader, key);
    if (made.trigger == nullptr) {
        // Passes over what belongs to the unknown key, so that the next key is read from the right
        // place. The condition then counts as absent: an and block holding nothing else is empty
        // and holds, while an or block in the same state does not.
        reader.SkipValue();
        return;
    }
    // From here on the list owns the child and the destructor frees it, even if reading its
    // content goes wrong. Adding at the tail keeps the order of the script, which is the order in
    // which the children are later tested and described.
    AddTail(made.trigger);
    ReadChild(reader, *made.trigger, made.readsBlock);
}
