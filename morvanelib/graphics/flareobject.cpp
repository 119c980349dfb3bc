/*
 * Moves and draws a set of points whose behaviour depends on the mode. Each Draw advances them by
 * the time since the last one, draws them and then lets Burst end or restart a burst. In the
 * spray, boxed and burst modes a point that leaves its box is parked and its index noted in
 * m_deadPoints, from which Respawn or Burst refills it. The two looping modes send points back to
 * the origin instead. Show takes a reference on the type and a texture slot, and Hide gives both
 * back.
 */
#include "morvanelib/graphics/flareobject.h"

#include <cmath>
#include <cstdlib>

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/texturehandler.h"
#include "morvanelib/graphics/visualrandom.h"
#include "morvanelib/platform/systeminterface.h"

namespace
{
int g_madeCount = 0;

constexpr float kSprayBox[3] = {2.0f, 0.8f, 0.5f};
constexpr float kBurstBox = 0.3f;
// Shares of the extent across which the looping rules send points back.
constexpr float kRisingWidth = 0.05f;
constexpr float kPartlyWidth = 0.02f;
constexpr int kTextureFrames = 25;
constexpr float kTextureFramesPerSecond = 10.0f;
// Bursts end after this share of the period; the next starts up to this
// many periods later.
constexpr float kBurstLife = 0.6f;
constexpr float kBurstDelay = 1.5f;

float Now()
{
    return static_cast<float>(GetTimeInSeconds());
}

bool IsBeyond(const glm::vec3& position, const glm::vec3& box)
{
    return std::fabs(position.x) > box.x || std::fabs(position.y) > box.y || std::fabs(position.z) > box.z;
}
} // namespace

// m_burstStart copies m_lastUpdate, so the class must declare m_lastUpdate first: members are
// initialised in order of declaration.
CFlareObject::CFlareObject(CFlareType& type, CGraphics& graphics)
    : C3dVisibleObject(&type), m_type(&type), m_graphics(&graphics), m_lastUpdate(Now()), m_burstStart(m_lastUpdate)
{
    // The count only grows, so each object starts from a seed of its own, the first from 1.
    m_random.Seed(++g_madeCount);
}

CFlareObject::~CFlareObject()
{
    if (IsShown())
        Hide();
}

int CFlareObject::GetMadeCount()
{
    return g_madeCount;
}

float CFlareObject::NextShare()
{
    return m_random.GetNumber();
}

void CFlareObject::Show()
{
    // Without this check a repeated Show would take a second reference that the single Hide does
    // not release.
    if (IsShown())
        return;
    m_type->AddRef();
    if (!m_textureName.IsEmpty())
        m_textureSlot = m_graphics->GetTextureHandler().LoadTexture(m_textureName, true);
    C3dVisibleObject::Show();
}

void CFlareObject::Hide()
{
    if (!IsShown())
        return;
    m_type->Release();
    if (m_textureSlot != -1)
        m_graphics->GetTextureHandler().ReleaseTexture(m_textureSlot);
    m_textureSlot = -1;
    C3dVisibleObject::Hide();
}

// The name is only stored here. A shown object keeps its texture slot until it is hidden and shown
// again.
bool CFlareObject::SetText(const CString& name)
{
    m_textureName = name;
    return m_graphics->GetTextureHandler().FindTexture(name) != nullptr;
}

// A negative index appends, an index in range overwrites, and one past the end is ignored.
void CFlareObject::PutPoint(int index, const CFlarePoint& point)
{
    if (index < 0)
        m_points.push_back(point);
    else if (index < static_cast<int>(m_points.size()))
        m_points[index] = point;
}

void CFlareObject::SpawnPoint(int index)
{
    // The number is discarded, but the call still moves on the sequence that other users of
    // std::rand share.
    std::rand();
    CFlarePoint point;
    // Leans towards positive x: a share of 0 gives -0.66, 0.3 gives 0 and 1 gives 1.54.
    point.velocity.x = (NextShare() - 0.3f) * 2.2f;
    point.velocity.y = (NextShare() - 0.3f) * 0.3f;
    point.velocity.z = (NextShare() - 0.5f) * 0.3f;
    point.size = 1.0f;
    PutPoint(index, point);
}

void CFlareObject::SpawnBurstPoint(int index)
{
    CFlarePoint point;
    point.velocity.x = (NextShare() - 0.3f) * 2.2f;
    point.size = 1.0f;
    PutPoint(index, point);
}

void CFlareObject::Respawn()
{
    if (m_mode == kSpray)
    {
        for (int index : m_deadPoints)
            SpawnPoint(index);
    }
    else if (m_mode == kBoxed)
    {
        for (int index : m_deadPoints)
        {
            DrawVisualShare();
            CFlarePoint point;
            point.velocity.x = (DrawVisualShare() - 0.2f) * 0.36f;
            point.velocity.y = (DrawVisualShare() - 0.5f) * 0.36f;
            point.velocity.z = (DrawVisualShare() - 0.5f) * 0.36f;
            for (int axis = 0; axis < 3; ++axis)
                point.position[axis] = (DrawVisualShare() - 0.5f) * 0.4f;
            point.size = 2.0f;
            PutPoint(index, point);
        }
    }
    else
    {
        // Returns before the clear below, so in the burst modes the dead indices survive for Burst
        // to refill.
        return;
    }
    m_deadPoints.clear();
}

// The point keeps its place in the vector, so the indices in m_deadPoints stay valid. The index
// must be in range.
void CFlareObject::Kill(int index)
{
    m_deadPoints.insert(index);
    m_points[index].position = glm::vec3(0.0f, kParkedHeight, 0.0f);
    m_points[index].velocity = glm::vec3(0.0f);
}

void CFlareObject::KillAll()
{
    for (int index = 0; index < static_cast<int>(m_points.size()); ++index)
        Kill(index);
}

// Boxes are half sizes around the origin: with 2.0 along x, a point at -1.9 is inside and one at
// 2.1 is outside.
bool CFlareObject::IsOutside(const CFlarePoint& point) const
{
    switch (m_mode)
    {
    case kSpray:
        return IsBeyond(point.position, glm::vec3(kSprayBox[0], kSprayBox[1], kSprayBox[2]));
    case kBoxed:
        return IsBeyond(point.position, glm::vec3(m_extent));
    case kBurst:
    case kBurstAgain:
        return IsBeyond(point.position, glm::vec3(kBurstBox));
    default:
        return false;
    }
}

// With an extent of 10 and a share of 0.05 the box is 0.5 by 10 by 0.5. The rising mode tests only
// the positive sides, the other one both. An extent of 0 or less turns the return off.
void CFlareObject::ReturnOutsidePoints(float boxShare)
{
    if (m_extent <= 0.0f)
        return;
    const glm::vec3 box(boxShare * m_extent, m_extent, boxShare * m_extent);
    for (CFlarePoint& point : m_points)
    {
        const bool outside = m_mode == kRising
                                 ? point.position.x > box.x || point.position.y > box.y || point.position.z > box.z
                                 : IsBeyond(point.position, box);
        if (outside)
            point.position = glm::vec3(0.0f);
    }
}

void CFlareObject::HideBeyondFraction()
{
    const float shown = static_cast<float>(m_points.size()) * m_visibleFraction;
    for (int index = 0; index < static_cast<int>(m_points.size()); ++index)
    {
        // With 100 points and a fraction of 0.25, points 26 to 99 are moved; a fraction of 1 moves
        // none.
        if (static_cast<float>(index) > shown)
            m_points[index].position.y = kHiddenHeight;
    }
}

void CFlareObject::Advance(float now)
{
    const float step = now - m_lastUpdate;
    m_lastUpdate = now;
    for (CFlarePoint& point : m_points)
        point.position += point.velocity * step;
    if (m_mode == kRising || m_mode == kPartlyShown)
    {
        ReturnOutsidePoints(m_mode == kRising ? kRisingWidth : kPartlyWidth);
        // Comes after the return, so that a point just sent back to the origin is hidden again
        // before it is drawn.
        if (m_mode == kPartlyShown)
            HideBeyondFraction();
        const auto frame = static_cast<int>((now - m_burstStart) * kTextureFramesPerSecond);
        // The remainder keeps the sign of a negative frame, hence the second step: -3 becomes 22,
        // and 27 becomes 2.
        m_textureFrame = (frame % kTextureFrames + kTextureFrames) % kTextureFrames;
        return;
    }
    for (int index = 0; index < static_cast<int>(m_points.size()); ++index)
    {
        if (IsOutside(m_points[index]))
            Kill(index);
    }
}

void CFlareObject::Burst(float now)
{
    if ((m_mode != kBurst && m_mode != kBurstAgain) || m_period <= 0.0f)
        return;
    // With a period of 2 seconds the points are parked once 1.2 have passed and refilled once 2
    // have. KillAll has then marked every point, so the refill below covers the whole vector.
    if (now - m_burstStart > kBurstLife * m_period)
        KillAll();
    if (now - m_burstStart > m_period)
    {
        m_burstStart = now + kBurstDelay * NextShare();
        for (int index : m_deadPoints)
            SpawnBurstPoint(index);
        m_deadPoints.clear();
    }
}

void CFlareObject::Draw(CGraphics&, CGraphicsDevice& device, const glm::mat4& world, float, short, int)
{
    const float now = Now();
    m_phase = (now - m_burstStart) / m_period;
    // Runs even without points, so that the clock keeps up and points added later do not jump by
    // the whole time passed.
    Advance(now);
    if (m_points.empty())
        return;
    m_type->FillPoints(device, world, m_points);
    m_type->DrawPoints(device, m_points, m_textureFrame);
    // Follows the drawing, so parked or refilled points first show in the next Draw.
    Burst(now);
}
