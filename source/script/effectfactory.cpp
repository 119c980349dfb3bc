/*
 * Turns each key of an effect block into a child effect and lets that child read what follows the
 * key. HandleToken asks MakeEffect for the child, which tries the keyword table first, then the
 * game's databases and the map's regions by name, and last a country, province or scope word that
 * opens a block. The form that comes back with the child tells ReadChild whether a value or a
 * block is expected. A child is added to its parent before it reads, and a key that makes no child
 * has its value skipped so that reading goes on with the next key.
 */
#include <cstddef>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/token.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"
#include "source/common/fieldreading.h"
#include "source/economy/governmentposition.h"
#include "source/economy/ideology.h"
#include "source/economy/technology.h"
#include "source/events/eventeffects.h"
#include "source/map/building.h"
#include "source/map/map.h"
#include "source/map/rebeltype.h"
#include "source/script/aistrategyeffects.h"
#include "source/script/contexteffect.h"
#include "source/script/countryvalueeffects.h"
#include "source/script/diplomacyeffects.h"
#include "source/script/effect.h"
#include "source/script/flageffects.h"
#include "source/script/politicseffects.h"
#include "source/script/provinceeffects.h"
#include "source/script/provincemodifiereffects.h"
#include "source/script/randomeffects.h"
#include "source/script/targeteffects.h"
#include "source/script/uniteffects.h"
#include "source/script/variableeffects.h"
#include "source/units/subunitdatabase.h"

namespace
{

using CMakeEffect = CEffect* (*)(const char* className);

// Fits a class with a default constructor to the CMakeEffect signature; the class name is ignored
// because the template argument already fixes the type.
template <class T>
CEffect* Built(const char*)
{
    return new T();
}

// The random counterpart of a block that visits every target: the TAny class is handed over as a
// type, and the class name is passed on because the same template serves several keywords.
template <class TAny>
CEffect* RandomTarget(const char* className)
{
    return new CRandomTargetEffect<TAny>(className);
}

// Two keywords share one class and differ in the kind alone. The kind is a template argument
// because a plain function pointer in the table has no room for data of its own.
template <const CRulingPartyEffect::CKind& TKind>
CEffect* RulingParty(const char*)
{
    return new CRulingPartyEffect(TKind);
}

// How a keyword takes what follows it: one value, a block, or a form of its
// own that may be either.
enum class CValueForm
{
    kScalar,
    kBlock,
    kOwn,
};

// Short names for the table rows below, which would otherwise need the enum's name on every line.
constexpr CValueForm kScalar = CValueForm::kScalar;
constexpr CValueForm kBlock = CValueForm::kBlock;
constexpr CValueForm kOwn = CValueForm::kOwn;

// One row of the keyword table. Rows hold plain constants and function pointers, so the table is
// built at compile time and needs no set-up before the first file is read.
struct CEffectKeyword
{
    int keyword;
    // Handed to make. Where several rows share one function, as the diplomacy, core and modifier
    // rows do, this name is all it receives to tell them apart, so a changed spelling here must be
    // matched there.
    const char* className;
    CMakeEffect make;
    CValueForm form;
};

// The keywords of effects, with the class each makes and what it reads.
constexpr CEffectKeyword kEffectKeywords[] = {
    {kKeywordAddAiStrategy, "CAddAIStrategyEffect", Built<CAddAIStrategyEffect>, kBlock},
    {kKeywordAddCasusBelli, "CReversedCasusBelliEffect", MakeDiplomacyEffect, kScalar},
    {kKeywordAddCore, "CAddCoreEffect", MakeCoreEffect, kOwn},
    {kKeywordAddCountryModifier, "CAddCountryModifierEffect", MakeModifierEffect, kBlock},
    {kKeywordAddProvinceModifier, "CAddProvinceModifierEffect", MakeModifierEffect, kBlock},
    {kKeywordAnyCountry, "CAnyCountryEffect", Built<CAnyCountryEffect>, kBlock},
    {kKeywordAnyNeighborCountry, "CAnyNeighborCountryEffect", Built<CAnyNeighborCountryEffect>, kBlock},
    {kKeywordAnyNeighborProvince, "CAnyNeighborProvinceEffect", Built<CAnyNeighborProvinceEffect>, kBlock},
    {kKeywordAnyOwned, "CAnyOwnedEffect", Built<CAnyOwnedEffect>, kBlock},
    {kKeywordCapital, "CCapitalEffect", Built<CCapitalEffect>, kScalar},
    {kKeywordCasusBelli, "CCasusBelliEffect", MakeDiplomacyEffect, kScalar},
    {kKeywordChangeController, "CChangeControllerEffect", Built<CChangeControllerEffect>, kScalar},
    {kKeywordChangeManpower, "CChangeManpowerEffect", Built<CChangeManpowerEffect>, kScalar},
    {kKeywordChangeProvinceName, "CRenameProvinceEffect", Built<CRenameProvinceEffect>, kOwn},
    {kKeywordChangeVariable, "CChangeVariableEffect", Built<CChangeVariableEffect>, kBlock},
    {kKeywordClrCountryFlag, "CClrCountryFlagEffect", Built<CClrCountryFlagEffect>, kScalar},
    {kKeywordClrGlobalFlag, "CClrGlobalFlagEffect", Built<CClrGlobalFlagEffect>, kScalar},
    {kKeywordCountryEvent, "CCountryEventEffect", Built<CCountryEventEffect>, kScalar},
    {kKeywordCreateAlliance, "CCreateAllianceEffect", Built<CCreateAllianceEffect>, kScalar},
    {kKeywordCreateRevolt, "CCreateRevoltEffect", Built<CCreateRevoltEffect>, kScalar},
    {kKeywordCreateVassal, "CCreateVassalEffect", Built<CCreateVassalEffect>, kScalar},
    {kKeywordCrudeOil, "COilPoolEffect", Built<COilPoolEffect>, kScalar},
    {kKeywordDissent, "CDissentEffect", Built<CDissentEffect>, kScalar},
    {kKeywordEndGuarantee, "CEndGuaranteeEffect", MakeDiplomacyEffect, kScalar},
    {kKeywordEndMilitaryAccess, "CRevokeMilitaryAccessEffect", MakeDiplomacyEffect, kScalar},
    {kKeywordEndNonAggressionPact, "CEndNonAggressionEffect", MakeDiplomacyEffect, kScalar},
    {kKeywordEndWar, "CEndWarEffect", MakeDiplomacyEffect, kScalar},
    {kKeywordEnergy, "CEnergyPoolEffect", Built<CEnergyPoolEffect>, kScalar},
    {kKeywordFixedAiStrategy, "CFixedAIStrategyEffect", Built<CFixedAIStrategyEffect>, kScalar},
    {kKeywordFormGovernmentInExile, "CFormGovernmentInExileAction", Built<CFormGovernmentInExileAction>, kScalar},
    {kKeywordGovernment, "CGovernmentEffect", Built<CGovernmentEffect>, kScalar},
    {kKeywordGuarantee, "CGuaranteeEffect", MakeDiplomacyEffect, kScalar},
    {kKeywordInherit, "CInheritEffect", MakeDiplomacyEffect, kScalar},
    {kKeywordJoinFaction, "CJoinFactionEffect", Built<CJoinFactionEffect>, kScalar},
    {kKeywordKillLeader, "CKillLeaderEffect", Built<CKillLeaderEffect>, kScalar},
    {kKeywordLeaveAlliance, "CLeaveAllianceEffect", MakeDiplomacyEffect, kScalar},
    {kKeywordLeaveFaction, "CLeaveFactionEffect", Built<CLeaveFactionEffect>, kScalar},
    {kKeywordManpower, "CManpowerEffect", Built<CManpowerEffect>, kScalar},
    {kKeywordMetal, "CMetalPoolEffect", Built<CMetalPoolEffect>, kScalar},
    {kKeywordMilitaryAccess, "CGrantMilitaryAccessEffect", MakeDiplomacyEffect, kScalar},
    {kKeywordMoney, "CMoneyPoolEffect", Built<CMoneyPoolEffect>, kScalar},
    {kKeywordNationalUnity, "CNationalUnityEffect", Built<CNationalUnityEffect>, kScalar},
    {kKeywordNeutrality, "CNeutralityEffect", Built<CNeutralityEffect>, kScalar},
    {kKeywordNonAggressionPact, "CStartNonAggressionEffect", MakeDiplomacyEffect, kScalar},
    {kKeywordOrganisation, "COrganisationEffect", RulingParty<CRulingPartyEffect::kOrganisation>, kScalar},
    {kKeywordPopularity, "CPopularityEffect", RulingParty<CRulingPartyEffect::kPopularity>, kScalar},
    {kKeywordProvinceEvent, "CProvinceEventEffect", Built<CProvinceEventEffect>, kScalar},
    {kKeywordRandom, "CRandomEffect", Built<CRandomEffect>, kBlock},
    {kKeywordRandomCountry, "CRandomCountryEffect", RandomTarget<CAnyCountryEffect>, kBlock},
    {kKeywordRandomEmptyNeighborProvince, "CRandomEmptyNeighborProvinceEffect",
     Built<CRandomEmptyNeighborProvinceEffect>, kBlock},
    {kKeywordRandomList, "CRandomListEffect", Built<CRandomListEffect>, kBlock},
    {kKeywordRandomNeighborProvince, "CRandomNeighborProvinceEffect", RandomTarget<CAnyNeighborProvinceEffect>, kBlock},
    {kKeywordRandomOwned, "CRandomOwnedEffect", RandomTarget<CAnyOwnedEffect>, kBlock},
    {kKeywordRareMaterials, "CRareMaterialsPoolEffect", Built<CRareMaterialsPoolEffect>, kScalar},
    {kKeywordRelation, "CRelationEffect", Built<CRelationEffect>, kBlock},
    {kKeywordRelease, "CReleaseEffect", Built<CReleaseEffect>, kScalar},
    {kKeywordReleaseVassal, "CReleaseVassalEffect", Built<CReleaseVassalEffect>, kOwn},
    {kKeywordRemoveCore, "CRemCoreEffect", MakeCoreEffect, kOwn},
    {kKeywordRemoveCountryModifier, "CRemoveCountryModifierEffect", MakeModifierEffect, kOwn},
    {kKeywordRemoveFow, "CRemoveFoWEffect", Built<CRemoveFoWEffect>, kScalar},
    {kKeywordRemoveMinister, "CRemoveMinisterEffect", Built<CRemoveMinisterEffect>, kScalar},
    {kKeywordRemoveProvinceModifier, "CRemoveProvinceModifierEffect", MakeModifierEffect, kOwn},
    {kKeywordRevoltRisk, "CRevoltRiskEffect", Built<CRevoltRiskEffect>, kScalar},
    {kKeywordSecedeProvince, "CSecedeProvinceEffect", Built<CSecedeProvinceEffect>, kScalar},
    {kKeywordSetCountryFlag, "CSetCountryFlagEffect", Built<CSetCountryFlagEffect>, kScalar},
    {kKeywordSetGlobalFlag, "CSetGlobalFlagEffect", Built<CSetGlobalFlagEffect>, kScalar},
    {kKeywordSetVariable, "CSetVariableEffect", Built<CSetVariableEffect>, kBlock},
    {kKeywordSplitTroops, "CSplitTroopsEffect", Built<CSplitTroopsEffect>, kScalar},
    {kKeywordSupplies, "CSuppliesPoolEffect", Built<CSuppliesPoolEffect>, kScalar},
    {kKeywordThreat, "CThreatEffect", Built<CThreatEffect>, kBlock},
    {kKeywordWar, "CWarEffect", Built<CWarEffect>, kScalar},
    {kKeywordWarExhaustion, "CWarexhaustionEffect", Built<CWarexhaustionEffect>, kScalar},
};

// Goes through the rows from the top, so their order has no meaning as long as a keyword has one
// row; of two rows with the same keyword the later would be unreachable. Null sends the caller on
// to the search by name.
const CEffectKeyword* FindEffectKeyword(int keyword)
{
    for (const CEffectKeyword& row : kEffectKeywords) {
        if (row.keyword == keyword)
            return &row;
    }
    return nullptr;
}

// A name that is no keyword, tried as a database entry in a fixed order:
// the first that knows it makes the child.
struct CNamedEffect
{
    // The child for the name, or null when the database knows no such entry.
    CEffect* (*make)(const CString& name);
    // What the child reads when this entry makes it; it travels with the child through CMadeEffect
    // to ReadChild.
    CValueForm form;
};

// Passes a failed lookup on as null, so that the search moves to the next database instead of
// making an effect without an entry.
template <class TEffect, class TEntry>
CEffect* MakeHolding(TEntry* entry)
{
    return entry ? new TEffect(*entry) : nullptr;
}

// The order is part of the script language: a name known to two of these databases goes to the
// earlier one, so moving a row can change what existing scripts do. The lambdas capture nothing,
// which lets them convert to the plain function pointer in CNamedEffect.
const CNamedEffect kEntriesBeforeRegions[] = {
    {[](const CString& name) {
         return MakeHolding<CReplaceMinisterEffect>(GetGovernmentPositionDataBase().GetByName(name));
     },
     kScalar},
    {[](const CString& name) { return MakeHolding<CBuildingEffect>(GetBuildingDataBase().GetBuildingByName(name)); },
     kScalar},
    {[](const CString& name) {
         // The one entry in this table that is followed by a block; the others take a single
         // value.
         return MakeHolding<CAllOrganisationPopularityEffect>(GetIdeologyDataBase().GetIdeologyByName(name));
     },
     kBlock},
    {[](const CString& name) {
         return MakeHolding<CTechnologyInvestmentEffect>(GetTechnologyDataBase().GetTechnologyByName(name));
     },
     kScalar},
    {[](const CString& name) { return MakeHolding<CCreateRevoltEffect>(GetRebelTypeDataBase().Find(name)); }, kScalar},
};

// Asked after the map's regions, so a name that is both a region and a sub-unit opens a region
// block and does not add a unit.
const CNamedEffect kEntriesAfterRegions[] = {
    {[](const CString& name) { return MakeHolding<CAddSubUnitEffect>(GetSubUnitDataBase().GetSubUnit(name)); },
     kScalar},
};

// A new child together with the form its key demands. The pointer is bare and has no owner until
// HandleToken adds it to a parent, so a caller that drops it would leak the effect. When the
// pointer is null the form means nothing.
struct CMadeEffect
{
    CEffect* effect = nullptr;
    CValueForm form = kScalar;
};

template <size_t N>
CMadeEffect MakeFromEntries(const CNamedEffect (&entries)[N], const CString& name)
{
    // The first entry that makes an effect ends the search, so at most one object is created per
    // name. An empty result means that no database here knows the name.
    for (const CNamedEffect& entry : entries) {
        if (CEffect* effect = entry.make(name))
            return {effect, entry.form};
    }
    return {};
}

// Reports the key the reader stands on, so it must be called before the reader moves on. It does
// not skip the value; HandleToken does that when it gets no child.
void LogUnknownEffect(CTokenReader& reader)
{
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Unknown effect-type '" << reader.GetKey().text << "' in "
                                              << reader.GetFileName() << " near line " << reader.GetLineNumber()
                                              << "\n";
}

// A country tag, a province number or a scope word with a block; a key that
// can form no scope is reported rather than kept as a block that never runs.
CMadeEffect MakeContextEffect(CTokenReader& reader)
{
    const CScopeKey key(reader.GetKey());
    // The opening brace is tested before the key itself, because a scope without a block has
    // nothing to run. A misspelt keyword with a plain value, such as "mony = 5", ends here and is
    // logged as unknown.
    if (!reader.GetValue().IsType(kTokenOpenBrace)) {
        LogUnknownEffect(reader);
        return {};
    }
    if (!IsScopeKeyUsable(reader, key)) {
        // An unusable number gets no unknown-effect message from here, while a tag or word does.
        if (!key.IsNumber())
            LogUnknownEffect(reader);
        return {};
    }
    return {new CContextEffect(reader.GetKey()), kBlock};
}

CMadeEffect MakeNamedEffect(CTokenReader& reader)
{
    const CString name = reader.GetKey().text;
    CMadeEffect made = MakeFromEntries(kEntriesBeforeRegions, name);
    if (made.effect)
        return made;
    // Without a loaded map the regions are passed over, and the name goes on to the remaining
    // tables instead of failing on a null map.
    if (const CRegion* region = GetMap() ? GetMap()->GetRegionByName(name) : nullptr)
        return {new CRegionScopeEffect(*region), kBlock};
    made = MakeFromEntries(kEntriesAfterRegions, name);
    // The last resort, and the one step of the search that logs: the earlier ones must stay silent
    // because a later one may still know the name.
    return made.effect ? made : MakeContextEffect(reader);
}

CMadeEffect MakeEffect(CTokenReader& reader, int key)
{
    // A keyword with a row wins over any database entry of the same name. A keyword without a row
    // is not an error yet; its text is searched like any other name.
    if (const CEffectKeyword* row = FindEffectKeyword(key))
        return {row->make(row->className), row->form};
    return MakeNamedEffect(reader);
}

// A value given a block is dropped whole; a block given a single value reads
// as an empty block.
void ReadChild(CTokenReader& reader, CEffect& child, CValueForm form)
{
    const bool isBlock = reader.GetValue().IsType(kTokenOpenBrace);
    // Tested before the braces are looked at, so that an effect expecting a block goes to
    // ReadBlockInto even when a single value follows, and does not get the complaint below.
    if (form == kBlock) {
        ReadBlockInto(reader, child);
    } else if (isBlock && form == kOwn) {
        reader.SkipValue();
    } else if (isBlock) {
        LogDataError(reader, CString("The effect ") + reader.GetKey().text + " takes a value, not a block");
        // The whole block has to be passed over, or its contents would be read as further effects
        // of the parent. The child stays in the tree with its default value.
        reader.SkipValue();
    } else {
        // ReadValue is virtual: the base version hands the token to HandleValue, and a class that
        // needs the reader itself can override it.
        child.ReadValue(reader);
    }
}

} // namespace

// ReadField forwards here, so a block nested in a block builds its own children by the same path,
// and the depth of the tree follows the data.
void CEffect::HandleToken(CTokenReader& reader, int key)
{
    const CMadeEffect made = MakeEffect(reader, key);
    if (made.effect == nullptr) {
        // The reader still stands on the value of the rejected key. Skipping it, block or not,
        // lets the rest of the parent's block be read normally.
        reader.SkipValue();
        return;
    }
    // Adding at the tail keeps the file order in which the effects later run. Doing it before the
    // child reads gives the child an owner at once, so the parent's destructor frees it even if
    // reading is cut short.
    AddTail(made.effect);
    ReadChild(reader, *made.effect, made.form);
    // Set after reading, so code in a child's HandleValue or ReadValue still sees the id 0. The
    // description needs it later to find runs of like effects. The key comes from the parameter
    // because the reader has moved on by now.
    made.effect->SetKeywordId(key);
}
