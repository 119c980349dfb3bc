/*
 * Works off queued orders for buildings and convoys piece by piece. AddProgress adds a share to
 * the piece in hand and remembers the rate, from which GetCompletionDateText estimates the finish.
 * Complete hands over one piece without testing the progress, so it must be called when a piece is
 * due. It normally ends in FinishPiece, which carries surplus progress over to the next piece and
 * answers true when the order is used up. On saving, each kind of order writes the shared fields
 * before its own.
 */
#include "source/economy/construction.h"

#include <algorithm>
#include <limits>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "morvanelib/text/internationalizedtext.h"
#include "source/app/messagehandler.h"
#include "source/common/fieldforms.h"
#include "source/common/localisedtext.h"
#include "source/config/defineindex.h"
#include "source/config/defines.h"
#include "source/config/settings.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/game/savedprovince.h"
#include "source/map/building.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/units/deployment.h"

namespace {

const CFixedPoint kOne(1);

bool g_instantConstruction = false;

// Whole days, rounded up.
int CeilDays(CFixedPoint days)
{
    const int raw = days.GetRaw();
    // A raw 2001 gives 2 + 1 = 3 days. A negative remainder adds nothing, so -1.5 becomes -1.
    return raw / 1000 + (raw % 1000 > 0 ? 1 : 0);
}

} // namespace

bool IsInstantConstructionOn()
{
    return g_instantConstruction;
}

void SetInstantConstruction(bool on)
{
    g_instantConstruction = on;
}

void RaiseBuildingLevel(CProvince& province, const CBuilding& building)
{
    const CProvinceBuilding* current = province.GetProvinceBuilding(&building);
    if (!current)
        return;
    // The size may be fractional: 9.4 with a maximum of 10 becomes 10, not 10.4.
    const CFixedPoint raised = std::clamp(current->GetSize() + kOne, CFixedPoint(), CFixedPoint(building.GetMaxLevel()));
    province.SetBuildingLevel(&building, raised, true);
}

void ShowBuildingDone(const CCountryTag& tag, const CBuilding& building, const CProvince& province)
{
    const CCurrentGameState* state = CCurrentGameState::GetInstance();
    // Only the player's own buildings are announced; the null test keeps an unowned province from
    // matching a game without a player country.
    if (!state || tag.IsNull() || state->GetPlayerCountry() != tag)
        return;
    CMessageHandler::GetInstance().ShowMessageOfType("BUILDING_DONE", tag, CCountryTag(),
                                                   {{"NAME", building.GetName()}, {"PROV", province.GetName()}});
}

void CConstruction::WriteFields(CTokenWriter& writer)
{
    CReferenceObject::WriteFields(writer);
    writer.WriteInt(kKeywordSize, m_size);
    writer.WriteFixedPoint(kKeywordCost, m_cost);
    writer.WriteFixedPoint(kKeywordDuration, m_duration);
    writer.WriteFixedPoint(kKeywordProgress, m_progress);
    writer.WriteFixedPoint(kKeywordStatus, m_status);
    if (m_location)
        writer.WriteInt(kKeywordLocation, m_location->GetId());
    if (!m_country.IsNull())
        WriteCountryTag(writer, kKeywordCountry, m_country);
    if (!m_builder.IsNull())
        WriteCountryTag(writer, kKeywordBuilder, m_builder);
}

void CConstruction::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordSize:
        reader.ReadInt(m_size);
        return;
    case kKeywordCost:
        reader.ReadFixedPoint(m_cost);
        return;
    case kKeywordDuration:
        reader.ReadFixedPoint(m_duration);
        return;
    case kKeywordProgress:
        reader.ReadFixedPoint(m_progress);
        return;
    case kKeywordStatus:
        reader.ReadFixedPoint(m_status);
        return;
    case kKeywordLocation:
        m_location = ReadSavedProvince(reader, "production item");
        return;
    case kKeywordCountry:
        m_country = ReadCountryTag(reader);
        return;
    case kKeywordBuilder:
        m_builder = ReadCountryTag(reader);
        return;
    default:
        CReferenceObject::ReadField(reader, key);
    }
}

void CConstruction::AfterRead()
{
    if (GetID() != CID() && !IsCheckingSaveGame())
        SetID(GetID());
}

void CConstruction::AddProgress(CFixedPoint share)
{
    m_progress = m_progress + share;
    // The progress above takes the full share, but the status tops out at 1: a share of 1.5 adds
    // 1.5 and stores 1. An item without cost stores 0 for any smaller share.
    if (share >= kOne)
        m_status = kOne;
    else if (share > CFixedPoint() && m_cost > CFixedPoint())
        m_status = share;
    else
        m_status = CFixedPoint();
}

CString CConstruction::GetCompletionDateText() const
{
    // Before any progress the full rate of 1 is assumed; later a rate of 0 means the work has
    // stopped, and no date can be given.
    const CFixedPoint rate = m_progress == CFixedPoint() ? kOne : m_status;
    if (rate == CFixedPoint())
        return "---";
    CKovDate date = GetCurrentGameState().GetDate();
    // Only the piece in hand is counted. With a duration of 100, progress 40 and a rate of 0.5, 60
    // / 0.5 = 120 days remain.
    date.AddDays(CeilDays((m_duration - m_progress) / rate));
    // Back to the day's first hour. The day of the month counts from 0, hence the 1 added below.
    date.AddHours(-date.GetHour());
    const CString month = date.GetMonthName(false).GetString(GetSettings()->GetGuiBlock());
    return CString::FromInt(date.GetYear()) + " " + month + " " + CString::FromInt(date.GetDayOfMonth() + 1);
}

CCountry* CConstruction::GetBuildingCountry() const
{
    CCountry* country = m_country.GetCountry();
    // Rebels count even where Exists says no; any other country that is gone answers null, and
    // Complete then delivers nothing.
    if (!country || (!m_country.IsRebelTag() && !country->Exists()))
        return nullptr;
    return country;
}

CID CConstruction::IdAfter(const CID& first, std::int64_t count)
{
    constexpr std::int64_t kLastNumber = std::numeric_limits<unsigned int>::max();
    // The sum is taken in 64 bits and held at the last number, so an id near the end cannot wrap
    // round to a low one.
    const std::int64_t number = std::clamp<std::int64_t>(first.number + count, 0, kLastNumber);
    return CID{first.type, static_cast<unsigned int>(number)};
}

bool CConstruction::FinishPiece()
{
    // Surplus carries over: 10.5 with a duration of 10 leaves 0.5 for the next piece.
    m_progress = m_progress - m_duration;
    --m_size;
    return m_size <= 0;
}

void CBuildingConstruction::WriteFields(CTokenWriter& writer)
{
    CConstruction::WriteFields(writer);
    writer.WriteInt(kKeywordBuilding, m_building ? m_building->GetIndex() : 0);
    if (m_count != 0)
        writer.WriteInt(kKeywordCount, m_count);
}

void CBuildingConstruction::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordBuilding:
        m_building = ReadSavedBuilding(reader, "production item");
        return;
    case kKeywordCount:
        reader.ReadInt(m_count);
        return;
    default:
        CConstruction::ReadField(reader, key);
    }
}

bool CBuildingConstruction::Complete()
{
    CCountry* country = GetBuildingCountry();
    // True ends the whole order, whatever pieces remain, as no country is left to receive them.
    if (!country)
        return true;
    if (!m_building)
        return FinishPiece();
    if (const CTechnologyCategory* category = m_building->GetCompletionCategory())
        country->AddAbility(*category, m_building->GetCompletionSize());
    CProvince* location = GetLocation();
    if (m_building->IsCapital() && !location) {
        const CID id = GetID();
        // The pieces deployed so far took the numbers after the order's own: order 50 with 2
        // deployed gives 53. The count is saved, so a loaded game goes on from there.
        country->AddToDeploymentQueue(MakeBuildingDeployment(GetCountryTag(), *m_building, {id.type, id.number + m_count + 1}));
        ++m_count;
    } else if (location) {
        RaiseBuildingLevel(*location, *m_building);
        ShowBuildingDone(location->GetOwner(), *m_building, *location);
    }
    return FinishPiece();
}

// A building without a fixed place deploys each piece under the next id.
void CBuildingConstruction::ForEachLastHeldId(const std::function<void(const CID&)>& visit) const
{
    // Deployed plus outstanding pieces reach the last number: order 50 with 2 done and 3 left
    // holds up to 55. A negative size counts as 0.
    visit(IdAfter(GetID(), m_count + std::max(GetSize(), 0)));
}

int CBuildingConstruction::GetType() const
{
    return kKeywordBuildingConstruction;
}

CString CBuildingConstruction::GetName() const
{
    if (!m_building)
        return CString();
    CString name = m_building->GetName();
    if (const CProvince* location = GetLocation())
        name += " (" + location->GetName() + ")";
    return name;
}

void CConvoyConstruction::WriteFields(CTokenWriter& writer)
{
    CConstruction::WriteFields(writer);
    writer.WriteBool(kKeywordStatus, m_escort);
}

// Both "status" keys are the escort flag's: the base's fixed-point status
// reads as no flag and leaves the status at 1.0.
void CConvoyConstruction::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordStatus) {
        // The flag is raised here but not cleared, so the order of the two status entries does not
        // matter.
        if (ReadFlag(reader))
            m_escort = true;
        return;
    }
    CConstruction::ReadField(reader, key);
}

int CConvoyConstruction::GetShipsPerPiece()
{
    return GetDefines()->GetEconomy(kEconomyConvoyConstructionSize).GetTruncated();
}

// Unlike a building order, one whose country is gone still counts its pieces down one call at a
// time, delivering nothing.
bool CConvoyConstruction::Complete()
{
    if (CCountry* country = GetBuildingCountry()) {
        const int ships = GetShipsPerPiece();
        if (m_escort)
            country->AddSpareEscorts(ships);
        else
            country->AddSpareTransports(ships);
    }
    return FinishPiece();
}

int CConvoyConstruction::GetType() const
{
    return kKeywordConvoyConstruction;
}

CString CConvoyConstruction::GetName() const
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), m_escort ? "CC_ESCORT" : "CC_CONVOY");
}
