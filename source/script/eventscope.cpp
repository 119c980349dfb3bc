/*
 * Keeps, saves and restores the context a script runs in, and draws its random numbers. The
 * generator is not stored as such: seed and draw count describe it, and GetGenerator rebuilds it
 * from them at the first draw after a copy, a load or a reseed. Bad ids or counts met while
 * reading mark the scope invalid, which IsAllowedFrom checks before it looks at who controls the
 * country.
 */
#include "source/script/eventscope.h"

#include "morvanelib/core/random.h"

#include "morvanelib/net/command.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/common/fieldforms.h"
#include "source/game/commandauthority.h"
#include "source/game/gamestate.h"
#include "source/map/map.h"
#include "source/map/province.h"

namespace
{

// More draws than any script run takes; catching up with a larger count
// from a save or another machine would stall the game.
constexpr int kMaxDraws = 1 << 20;

} // namespace

// A new scope is its own THIS, so the pointer is valid from the start.
CEventScope::CEventScope(int seed) : m_seed(seed), m_thisScope(this)
{
}

CEventScope& CEventScope::operator=(const CEventScope& other)
{
    if (this != &other) {
        // The old generator belongs to the old seed and count; the next draw builds one from the
        // copied values.
        m_random.reset();
        m_seed = other.m_seed;
        m_thisScope = other.m_thisScope;
        CopyFields(other);
    }
    return *this;
}

void CEventScope::CRandomDeleter::operator()(CSimpleRandom* random) const
{
    delete random;
}

void CEventScope::WriteFields(CTokenWriter& writer)
{
    if (!m_country.IsNull())
        WriteCountryTag(writer, kKeywordCountry, m_country);
    if (m_province != 0)
        writer.WriteInt(kKeywordProvince, m_province);
    if (!m_fromCountry.IsNull())
        WriteCountryTag(writer, kKeywordFromCountry, m_fromCountry);
    if (m_fromProvince != 0)
        writer.WriteInt(kKeywordFromProvince, m_fromProvince);
    if (m_rebelFaction.type != 0 || m_rebelFaction.number != 0)
        writer.WriteKeyID(kKeywordRebelFaction, m_rebelFaction);
    // Written even when it is 0, unlike the fields above, which are left out at their defaults.
    writer.WriteInt(kKeywordSeed, m_seed);
    if (m_drawCount != 0)
        writer.WriteInt(kKeywordCount, m_drawCount);
}

void CEventScope::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordCountry:
        m_country = ReadCountryTag(reader);
        break;
    case kKeywordFromCountry:
        m_fromCountry = ReadCountryTag(reader);
        break;
    case kKeywordProvince:
        m_province = ReadProvinceId(reader);
        break;
    case kKeywordFromProvince:
        m_fromProvince = ReadProvinceId(reader);
        break;
    case kKeywordSeed:
        m_seed = reader.GetValue().GetInt();
        // Dropping the generator here and in ReadDrawCount lets seed and count arrive in either
        // order.
        m_random.reset();
        break;
    case kKeywordCount:
        ReadDrawCount(reader.GetValue().GetInt());
        break;
    case kKeywordRebelFaction:
        m_rebelFaction = reader.ReadID();
        break;
    default:
        reader.SkipValue();
        break;
    }
}

int CEventScope::ReadProvinceId(const CTokenReader& reader)
{
    const int id = reader.GetValue().GetInt();
    if (!IsScopeProvinceId(id))
        m_valid = false;
    return id;
}

void CEventScope::ReadDrawCount(int count)
{
    m_random.reset();
    m_drawCount = count;
    // Up to 1048576 draws are accepted; 1048577 or -1 falls back to 0.
    if (count < 0 || count > kMaxDraws) {
        m_drawCount = 0;
        m_valid = false;
    }
}

CCountryTag CEventScope::GetCountry() const
{
    const CEventScope& origin = GetThisScope();
    if (!origin.m_country.IsNull())
        return origin.m_country;
    if (const CProvince* province = FindScopeProvince(origin.m_province))
        return province->GetOwner();
    return kNullCountryTag;
}

void CEventScope::MarkUnknownKey()
{
    m_unknownKey = true;
    m_valid = false;
}

CSimpleRandom& CEventScope::GetGenerator()
{
    if (!m_random) {
        m_random.reset(new CSimpleRandom());
        m_random->Seed(m_seed);
        // With a count of 3 the three draws already taken are passed over, and the next one is the
        // fourth.
        m_random->StepForward(static_cast<uint32_t>(m_drawCount));
    }
    return *m_random;
}

int CEventScope::DrawInteger()
{
    // The draw must come before the count goes up: a generator built here steps forward by the
    // count and would otherwise skip a number.
    const int draw = GetGenerator().GetInteger();
    ++m_drawCount;
    return draw;
}

void CEventScope::ReseedRandom()
{
    m_random.reset();
    m_drawCount = 0;
}

bool CEventScope::IsAllowedFrom(const CCommandSender& sender) const
{
    if (!m_valid)
        return false;
    // This scope's own country decides, not that of its THIS scope. With neither a country nor a
    // province the command is refused.
    if (!m_country.IsNull())
        return ControlsCountry(sender, m_country);
    const CProvince* province = FindScopeProvince(m_province);
    return province != nullptr && ControlsCountry(sender, province->GetOwner());
}

bool IsScopeProvinceId(int id)
{
    if (id == 0)
        return true;
    const CMap* map = GetMap();
    // The game state supplies the count while no map is loaded. With a count of 100, ids 1 to 99
    // pass.
    const int count = map != nullptr ? map->GetNumProvinces() : GetCurrentGameState().GetNumProvinces();
    return id > 0 && id < count;
}

CProvince* FindScopeProvince(int id)
{
    return id != 0 ? GetCurrentGameState().GetProvince(id) : nullptr;
}
