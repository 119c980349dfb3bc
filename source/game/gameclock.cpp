/*
 * Turns real frame time into due game hours and checks that machines draw the same random numbers.
 * RecordSyncWords() must have stored the generator's seed and count before CheckSyncWords()
 * compares a tick's words with them; a mismatch is logged and the received words are adopted.
 */
#include "source/game/gameclock.h"

#include <algorithm>
#include <array>
#include <string>

#include "morvanelib/core/random.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/game/kovdate.h"

namespace
{

// Indexed by speed: 5 seconds an hour at speed 0; at speed 4 practically any frame reaches the
// threshold.
constexpr std::array<float, CGameClock::kFastestSpeed + 1> kSecondsPerHour = {5.0f, 2.0f, 1.0f, 0.5f, 0.0001f};

void LogOutOfSync(unsigned int channel, const CString& text)
{
    CLogStream(__FILE__, __LINE__, channel) << text.GetString() << "\n";
}

CString CountText(int64_t count)
{
    return CString(std::to_string(count).c_str());
}

} // namespace

float CGameClock::GetSecondsPerHour(int speed)
{
    return kSecondsPerHour[static_cast<std::size_t>(std::clamp(speed, kSlowestSpeed, kFastestSpeed))];
}

bool CGameClock::Advance(float seconds, bool aiWorkQueued, bool isTickMaster)
{
    m_clockSeconds += seconds;
    // Time keeps gathering while an hour is held back, so it falls due on the first frame that
    // nothing blocks.
    if (m_clockSeconds < GetSecondsPerHour(m_speed) || aiWorkQueued || !isTickMaster)
        return false;
    // Restarted, not reduced by the threshold: a long frame gives one hour.
    m_clockSeconds = 0.0f;
    return true;
}

void CGameClock::SetSpeed(int speed)
{
    m_speed = std::clamp(speed, kSlowestSpeed, kFastestSpeed);
}

void CGameClock::RecordSyncWords()
{
    m_syncCount = GetGlobalRandomCount();
    m_syncSeed = GetGlobalRandomSeed();
}

bool CGameClock::CheckSyncWords(int seed, int64_t count, const CKovDate& date)
{
    if (count == m_syncCount && seed == m_syncSeed)
        return false;
    const CString text = CString("Games out of synch: Seed is ") + CString::FromInt(m_syncSeed) + ", should be " +
                         CString::FromInt(seed) + " Count is " + CountText(m_syncCount) + ", should be " +
                         CountText(count) + " on " + date.ToString();
    LogOutOfSync(LOG_ERROR, text);
    LogOutOfSync(LOG_RANDOM, text);
    // The driving machine's words win.
    SetGlobalRandomSeed(seed);
    SetGlobalRandomCount(count);
    // Must follow both setters, so that the generator is brought to the received seed and count
    // together.
    ResyncGlobalRandom();
    const bool firstReport = !m_oosReported;
    m_oosReported = true;
    return firstReport;
}

// The recorded sync words stay as they were until RecordSyncWords() runs again.
void CGameClock::Reset()
{
    m_clockSeconds = 0.0f;
    m_speed = kSlowestSpeed;
    m_oosReported = false;
}
