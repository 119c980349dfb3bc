#include "source/events/executedecisioncommand.h"

#include "morvanelib/core/random.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/app/messagehandler.h"
#include "source/country/country.h"
#include "source/country/countryhistory.h"
#include "source/events/decisiondatabase.h"
#include "source/game/commandauthority.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"

namespace
{

// A history entry keeps at most this much of the key, as a string token.
constexpr int kMaxHistoryKeyLength = 255;

} // namespace

CExecuteDecisionCommand::CExecuteDecisionCommand() : CCommand(kType), m_scope(0)
{
}

CExecuteDecisionCommand::CExecuteDecisionCommand(const CString& key, const CEventScope& scope)
    : CCommand(kType), m_key(key), m_scope(scope)
{
    m_scope.MakeOwnOrigin();
}

CExecuteDecisionCommand::CExecuteDecisionCommand(const CExecuteDecisionCommand& other)
    : CCommand(other), m_key(other.m_key), m_scope(other.m_scope)
{
    m_scope.MakeOwnOrigin();
}

void CExecuteDecisionCommand::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    writer.WriteString(kKeywordDecision, m_key);
    writer.WriteObject(kKeywordScope, m_scope);
}

void CExecuteDecisionCommand::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordDecision:
        reader.ReadString(m_key);
        break;
    case kKeywordScope:
        if (reader.GetValue().type == kTokenOpenBrace) {
            reader.ReadObject(&m_scope);
            m_scope.MakeOwnOrigin();
        }
        break;
    default:
        CCommand::ReadField(reader, key);
        break;
    }
}

// Only diplomatic decisions are offered, so only they travel as commands;
// the scope must name a country of the game and known provinces.
CDecision* CExecuteDecisionCommand::Resolve()
{
    m_scope.MakeOwnOrigin();
    if (!m_scope.IsValid() || CountryOf(m_scope.GetOwnCountry()) == nullptr)
        return nullptr;
    if (!IsScopeProvinceId(m_scope.GetProvince()) || !IsScopeProvinceId(m_scope.GetFromProvince()))
        return nullptr;
    if (!ActsOnlyForItsCountry())
        return nullptr;
    return GetDecisionDataBase().GetDiplomaticDecision(m_key);
}

// The sending machine leads the scope's country and nothing more: no other
// country as FROM, no province another country holds, no rebels.
bool CExecuteDecisionCommand::ActsOnlyForItsCountry() const
{
    const CCountryTag& country = m_scope.GetOwnCountry();
    const auto heldByCountry = [&country](int id) {
        const CProvince* province = FindScopeProvince(id);
        return id == 0 || (province && province->GetController() == country);
    };
    const CCountryTag& from = m_scope.GetFromCountry();
    return (from.IsNull() || from == country) && heldByCountry(m_scope.GetProvince()) &&
           heldByCountry(m_scope.GetFromProvince()) && m_scope.GetRebelFaction() == CID();
}

bool CExecuteDecisionCommand::IsValid()
{
    CDecision* decision = Resolve();
    if (decision == nullptr)
        return false;
    m_scope.ReseedRandom();
    return decision->IsPotential(m_scope) && decision->IsAllowed(m_scope);
}

bool CExecuteDecisionCommand::IsAllowedFrom(const CCommandSender& sender)
{
    const CCountryTag& country = m_scope.GetOwnCountry();
    return !country.IsNull() && ControlsCountry(sender, country);
}

void CExecuteDecisionCommand::Execute()
{
    CDecision* decision = Resolve();
    if (decision == nullptr)
        return;
    ShowNews(*decision);
    // The effects' chances draw from a seed of the shared generator, not the
    // sender's, which a player could pick by trying seeds.
    m_scope.ReseedRandom(GetRandomInteger(kDecisionSeedSite));
    decision->Execute(m_scope);
    CCountry& country = *CountryOf(m_scope.GetOwnCountry());
    country.UpdateRelationLists();
    if (CProvince* province = FindScopeProvince(m_scope.GetProvince()))
        province->RecalculateModifiers();
    RecordHistory();
}

// Made before the effects run, so that it tells of the world as it was.
void CExecuteDecisionCommand::ShowNews(const CDecision& decision)
{
    const bool ours = m_scope.GetOwnCountry() == GetCurrentGameState().GetPlayerCountry();
    const bool province = FindScopeProvince(m_scope.GetProvince()) != nullptr;
    const char* type = ours ? (province ? "PROVDECISIONUS" : "DECISIONUS")
                            : (province ? "PROVDECISIONOTHER" : "DECISIONOTHER");
    CLogStream(__FILE__, __LINE__, LOG_GAME) << "execute_decision_command: " << m_key << " \""
                                             << decision.GetTitle(m_scope) << "\" for "
                                             << m_scope.GetOwnCountry().GetLetters() << "\n";
    CMessageHandler::GetInstance().ShowMessageOfType(type, m_scope.GetCountry(), kNullCountryTag);
}

// Recorded, not run: the taken decisions change only when history runs.
void CExecuteDecisionCommand::RecordHistory()
{
    CCountry& country = *CountryOf(m_scope.GetOwnCountry());
    const CString key = m_key.GetLength() > kMaxHistoryKeyLength ? m_key.Mid(0, kMaxHistoryKeyLength) : m_key;
    country.AddHistoryEntry(new CCountryDecisionChange(&country, kKeywordDecision, key),
                            GetCurrentGameState().GetDate());
}

std::unique_ptr<CCommand> CExecuteDecisionCommand::Clone(const CString&) const
{
    return std::make_unique<CExecuteDecisionCommand>(*this);
}
