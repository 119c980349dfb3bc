/*
 * Builds and updates the model and counters that show a unit on the map. RebuildMapObjects chooses
 * a model, fits it with equipment, counters and a name, and puts it in m_avatar; UpdateIntelLevel
 * calls it when the player's knowledge of the unit changes. UpdateCountersAfterChange,
 * PlayMoveAnimation and ShowIdleAvatar alter that model in place and do nothing while there is
 * none. Headings pass through SetHeading, which keeps the angle even without a model.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/color.h"
#include "source/app/brelavatar.h"
#include "source/app/kovgraphics.h"
#include "source/config/settings.h"
#include "source/country/country.h"
#include "source/country/graphicalculturetype.h"
#include "source/game/gamestate.h"
#include "source/map/map.h"
#include "source/map/maprenderingoptions.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/render/counterobject.h"
#include "source/render/graphicalmap.h"
#include "source/render/unitcounter.h"
#include "source/units/leader.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"

namespace {

const CString kModelSuffix = "_actor";
const CString kFallbackAvatar = "GenericInfantry";
// The model of these turns a fifth of a half turn less than it is told while
// idle; infantry faces where it is told.
constexpr float kModelTurn = 0.2f;
// Below the first level a leader's name is withheld; units friendly to the player get the second
// without asking the province.
constexpr int kLowestLeaderIntelLevel = 5;
constexpr int kFullIntelLevel = 9;
constexpr int kLowestRankEquipment = 2;
const CString kUnknownLeader = "???";

// The first model type of the builder's numbers n down to 0; n when none
// exists.
CString FindNumberedModel(const CSubUnit& first)
{
    const CString base = first.GetBuilderTag().GetString() + "_" + first.GetDefinition().GetKey() + "_";
    // A negative number counts as 0, so at least one name is tried; from 2 the loop tries 2, 1 and
    // 0 and takes the first that exists.
    const int number = std::max(first.GetHistoricalModel(), 0);
    for (int k = number; k >= 0; --k) {
        if (HasMapObjectType(base + CString::FromInt(k) + kModelSuffix))
            return base + CString::FromInt(k) + kModelSuffix;
    }
    // Reached when none of the numbers exists, so this name has no model type either; CreateAvatar
    // tests it again and turns to the culture's model.
    return base + "0" + kModelSuffix;
}

void AttachEquipment(CBrelAvatar& avatar, const CString& culture, const CString& typeName, int echelonSize)
{
    if (typeName == kDefaultLandTypeName) {
        // Sizes below 2 take the small set, 2 and up the large. A type other than this one and
        // Cavalry gets no equipment.
        const bool small = echelonSize < kLowestRankEquipment;
        avatar.AttachAtGunNode(culture, small ? "Gun1" : "Gun2");
        avatar.AttachAtHelmetNode(culture, small ? "Helmet1" : "Helmet2");
    } else if (typeName == "Cavalry") {
        constexpr int kPistolSlot = 2;
        avatar.AttachAtGunNode(culture, "Gun1");
        avatar.AttachAtHelmetNode(culture, "CavalryHelmet1");
        avatar.AttachSubModel(culture, "Gun3", kPistolSlot, "PistolNode");
    }
}

// Where the unit stands in a province, in whole map coordinates.
CPoint<int> GetUnitPoint(const CProvince& province)
{
    const CProvinceTemplate* place = province.GetTemplate();
    return place ? place->GetUnitPosition() : CPoint<int>();
}

} // namespace

const CString& CUnit::GetAvatarTypeName() const
{
    // The first sub-unit decides; a unit without a definition falls back by its branch.
    if (const CSubUnitDefinition* type = GetFirstSubUnitDefinition())
        return type->GetSprite();
    if (IsNavy())
        return kDefaultNavalTypeName;
    return IsAir() ? kDefaultAirTypeName : kDefaultLandTypeName;
}

CString CUnit::GetGraphicalCultureName() const
{
    // The look follows the builder of the first sub-unit, so it may differ from the unit's owner,
    // whose colour SetUpCounter uses. Without a sub-unit, a builder country or a culture, the
    // default applies.
    if (m_subUnits.IsEmpty())
        return kDefaultGraphicalCulture;
    const CCountry* builder = m_subUnits.GetHeadData()->GetBuilderTag().GetCountry();
    const CGraphicalCultureType* culture = builder ? builder->GetGraphicalCulture() : nullptr;
    return culture ? culture->GetName() : kDefaultGraphicalCulture;
}

std::unique_ptr<CBrelAvatar> CUnit::CreateAvatar(const CString& culture, const CString& typeName,
                                                 const CSubUnit* first) const
{
    // Names are tried from the most particular to the most general: builder and number, culture
    // and type, default culture and type, then the generic model. An error is logged only when it
    // comes to the last.
    CString model = first ? FindNumberedModel(*first) : CString();
    if (model.IsEmpty() || !HasMapObjectType(model)) {
        model = culture + typeName;
        if (!HasMapObjectType(model))
            model = kDefaultGraphicalCulture + typeName;
        if (!HasMapObjectType(model)) {
            CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Missing avatar graphics for type: " << typeName << "\n";
            model = kFallbackAvatar;
        }
    }
    CGraphicalMap* map = GetCurrentGraphicalMap();
    auto avatar = std::make_unique<CBrelAvatar>(model, GetEchelonSize(), map ? &map->GetGraphics() : nullptr,
                                                typeName == kDefaultLandTypeName ? 0.0f : kModelTurn);
    avatar->SetCountersAlwaysShown(GetSettings()->GetMapRenderingOptions().GetAlwaysCounters());
    return avatar;
}

bool CUnit::HasMapObjects() const
{
    return m_idler && GetCurrentGraphicalMap();
}

void CUnit::RebuildMapObjects()
{
    if (!HasMapObjects())
        return;
    // The stack lets go of the old close counter before it goes.
    const std::unique_ptr<CBrelAvatar> old = std::move(m_avatar);
    // The old model lives to the end of this method, past RenewCloseCounter, so the province can
    // change to the new counter while the old one still exists.
    if (old)
        old->Hide();
    const CString culture = GetGraphicalCultureName();
    const CString& typeName = GetAvatarTypeName();
    m_avatar = CreateAvatar(culture, typeName, m_subUnits.IsEmpty() ? nullptr : m_subUnits.GetHeadData());
    AttachEquipment(*m_avatar, culture, typeName, GetEchelonSize());
    m_avatar->SetCountry(m_owner.GetString());
    SetUpCounter(CBrelAvatar::kSmallCounter);
    SetUpCounter(CBrelAvatar::kMapCounter);
    m_avatar->SetCounterText(GetAttackRating(), GetDefenceRating());
    // The mark is shown whether or not there is a leader, so a low level does not reveal that
    // there is none; from 5 up, a missing leader gives an empty name.
    if (m_intelLevel < kLowestLeaderIntelLevel)
        m_avatar->SetName(kUnknownLeader);
    else
        m_avatar->SetName(HasLeader() ? GetLeader()->GetName() : CString());
    m_avatar->PlayAnimation("idle");
    m_avatar->SetDisplayFlag(0, false);
    m_avatar->Show();
    RenewCloseCounter();
    m_refresh = false;
}

void CUnit::RenewCloseCounter() const
{
    // Expects m_avatar to be set, and a current map if the model has a close counter;
    // RebuildMapObjects has ensured both before it calls. The counter is filled before the
    // province renews its own.
    CCounterObject* counter = m_avatar->GetCloseCounter();
    if (counter)
        FillUnitCounter(GetCurrentGraphicalMap()->GetGraphics(), *counter, *this);
    if (CProvinceTemplate* place = m_location ? m_location->GetTemplate() : nullptr)
        place->RenewUnitCounter(*this);
}

void CUnit::SetUpCounter(int counter) const
{
    // The counter number picks the prefix, so it must be 0 or 1.
    static const CString kPrefixes[] = {"GFX_small_counter_", "GFX_map_counter_"};
    const CCountry* owner = GetOwnerCountry();
    m_avatar->SetUpCounter(counter, owner ? owner->GetColor(0) : CColor(), GetEchelonSize(),
                           kPrefixes[counter] + GetCounterTypeKey(), m_owner.GetString());
}

void CUnit::UpdateCountersAfterChange(const CString& oldKey, bool both)
{
    if (!m_avatar)
        return;
    // The caller must take oldKey before making the change. The key is part of the sprite's name,
    // so a new one means setting the counter up again, size included; under the same key only the
    // sizes are renewed.
    if (oldKey != GetCounterTypeKey()) {
        if (both)
            SetUpCounter(CBrelAvatar::kSmallCounter);
        SetUpCounter(CBrelAvatar::kMapCounter);
        return;
    }
    m_avatar->SetCounterEchelonSize(CBrelAvatar::kSmallCounter, GetEchelonSize());
    m_avatar->SetCounterEchelonSize(CBrelAvatar::kMapCounter, GetEchelonSize());
}

void CUnit::PlayMoveAnimation()
{
    if (!m_avatar)
        return;
    m_avatar->PlayAnimation("move");
    FaceNextProvince();
    if (IsSelected()) {
        BuildArrows(false);
        BuildArrows(true);
        m_arrowState = 0;
    }
    m_avatar->SetDisplayFlag(0, true);
    m_avatar->SetDisplayFlag(1, false);
}

void CUnit::ShowIdleAvatar()
{
    if (!m_avatar)
        return;
    constexpr float kFleetHeading = std::numbers::pi_v<float> / 4.0f;
    m_avatar->PlayAnimation("idle");
    m_avatar->SetDisplayFlag(0, false);
    SetHeading(IsNavy() ? kFleetHeading : 0.0f);
    // The resting pose and heading come first and a moving unit then overrides them; if
    // FaceNextProvince finds no next province, the resting heading stays.
    if (IsMoving())
        PlayMoveAnimation();
}

// Across the map's seam the next province is the image one map width away.
void CUnit::FaceNextProvince()
{
    const CProvince* next = m_path.IsEmpty() ? nullptr : GetCurrentGameState().GetProvince(m_path.GetHeadData());
    const CMap* map = GetMap();
    if (!m_location || !next || !map)
        return;
    const CPoint<int> here = GetUnitPoint(*m_location);
    const CPoint<int> there = GetUnitPoint(*next);
    float x2 = static_cast<float>(there.x);
    const int width = map->GetMapWidth();
    // On a map 5000 wide, going from x 100 to x 4900 differs by 4800, more than 2500, so x2
    // becomes -100 and the unit faces 200 to the left instead of across the whole map.
    if (std::abs(there.x - here.x) > width / 2)
        x2 += there.x > here.x ? -width : width;
    // Heading 0 points towards smaller y: atan2 gives a quarter turn there, which is taken off
    // again. In the example above, with equal y, atan2 gives pi and the heading is pi / 2.
    SetHeading(std::atan2(static_cast<float>(here.y - there.y), x2 - static_cast<float>(here.x)) -
               std::numbers::pi_v<float> / 2.0f);
}

void CUnit::SetHeading(float angle)
{
    m_heading = angle;
    if (m_avatar)
        m_avatar->SetRotationY(angle);
}

void CUnit::UpdateIntelLevel()
{
    const CCountryTag& player = GetCurrentGameState().GetPlayerCountry();
    const int intel = IsFriendlyTo(player) ? kFullIntelLevel : m_location ? m_location->GetIntelLevel(player) : 0;
    // UpdateMapObjects comes through here, so an unchanged level must return before the rebuild,
    // which makes a whole new model.
    if (intel == m_intelLevel)
        return;
    m_intelLevel = intel;
    // Set before the rebuild, which clears it at its end; without an idler or a current map the
    // rebuild returns early and the flag stays set.
    m_refresh = true;
    RebuildMapObjects();
}

void CUnit::ShowFrameFlagAndValue(bool displayFlag, int counterValue) const
{
    if (!m_avatar)
        return;
    m_avatar->SetDisplayFlag(0, displayFlag);
    m_avatar->SetCounterValue(counterValue);
}

// The intel level first, so that a rebuilt model takes the frame's flag and
// value too.
void CUnit::UpdateMapObjects(float, bool displayFlag, int counterValue)
{
    UpdateIntelLevel();
    ShowFrameFlagAndValue(displayFlag, counterValue);
}

void CNavy::UpdateMapObjects(float, bool displayFlag, int counterValue)
{
    // A fleet without a location keeps its last intel level; UpdateIntelLevel could otherwise drop
    // a foreign one to 0 and rebuild its model.
    if (GetLocation() != 0)
        UpdateIntelLevel();
    ShowFrameFlagAndValue(displayFlag, counterValue);
    if (!displayFlag && GetMapObject())
        GetMapObject()->TurnModelAtScale(GetHeading());
}
