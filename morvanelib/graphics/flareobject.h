#pragma once

#include <set>
#include <vector>

#include "morvanelib/core/random.h"
#include "morvanelib/core/string.h"
#include "morvanelib/graphics/3dvisibleobject.h"
#include "morvanelib/graphics/flaretype.h"

// A small cloud of points that moves by itself, by the global clock, under
// one of six rules, and is drawn by its flare type. Its owner sets the rule,
// its bounds and its burst period, and gives it its first points.
class CFlareObject : public C3dVisibleObject
{
public:
    enum EMode
    {
        kNoRule = 0,
        kSpray = 1,
        kBoxed = 2,
        kRising = 3,
        kPartlyShown = 4,
        kBurst = 5,
        kBurstAgain = 6,
    };

    static constexpr float kDefaultExtent = -10.0f;
    static constexpr float kDefaultPeriod = -1.6f;
    static constexpr float kParkedHeight = -1000.0f;
    static constexpr float kHiddenHeight = -10000.0f;

    CFlareObject(CFlareType& type, CGraphics& graphics);
    ~CFlareObject() override;
    CFlareObject(const CFlareObject&) = delete;
    CFlareObject& operator=(const CFlareObject&) = delete;

    // Moves the points by the time since the last draw, draws them and, in
    // the burst rules, ends and starts bursts.
    void Draw(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, float time, short frame,
              int extra) override;
    // A shown object holds its type and its texture.
    void Show() override;
    void Hide() override;
    // True when the texture of the name is loaded.
    bool SetText(const CString& name) override;
    // New points for the dead ones, in the spray and boxed rules.
    void Respawn() override;

    // An index below 0 appends a point.
    void SpawnPoint(int index);
    void SpawnBurstPoint(int index);

    void SetMode(int mode) { m_mode = mode; }
    void SetExtent(float extent) { m_extent = extent; }
    void SetPeriod(float period) { m_period = period; }
    void SetVisibleFraction(float fraction) { m_visibleFraction = fraction; }
    int GetMode() const { return m_mode; }
    int GetTextureFrame() const { return m_textureFrame; }
    float GetPhase() const { return m_phase; }
    float GetBurstStart() const { return m_burstStart; }
    const std::vector<CFlarePoint>& GetPoints() const { return m_points; }
    const std::set<int>& GetDeadPoints() const { return m_deadPoints; }

    // Flare objects made so far in the process; each seeds its generator so.
    static int GetMadeCount();

private:
    void Advance(float now);
    bool IsOutside(const CFlarePoint& point) const;
    void ReturnOutsidePoints(float boxShare);
    void HideBeyondFraction();
    void Kill(int index);
    void KillAll();
    void Burst(float now);
    void PutPoint(int index, const CFlarePoint& point);
    float NextShare();

    CFlareType* m_type;
    CGraphics* m_graphics;
    float m_visibleFraction = 1.0f;
    int m_textureFrame = 0;
    int m_mode = kNoRule;
    float m_extent = kDefaultExtent;
    float m_lastUpdate;
    int m_textureSlot = -1;
    CString m_textureName;
    std::vector<CFlarePoint> m_points;
    float m_phase = 0.0f;
    float m_burstStart;
    float m_period = kDefaultPeriod;
    std::set<int> m_deadPoints;
    CSimpleRandom m_random;
};
