/*
 * Computes repeatable gradient noise by blending the contributions of the eight lattice corners
 * round a point. Setup finds the cell and the offsets on each axis, the permutation table picks a
 * gradient per corner, and Noise3 interpolates along x, then y, then z. The tables are shared by
 * all calls and constant once built.
 */
#include "morvanelib/graphics/noise3.h"

#include <array>
#include <cmath>
#include <utility>

#include "morvanelib/core/random.h"

namespace
{
constexpr int kTableSize = 256;
constexpr int kMask = kTableSize - 1;
constexpr int kSeed = 1985;
constexpr float kOffset = 4096.0f;

struct CNoiseTables
{
    std::array<int, 2 * kTableSize + 2> permutation{};
    std::array<std::array<float, 3>, 2 * kTableSize + 2> gradients{};

    CNoiseTables()
    {
        CSimpleRandom random;
        random.Seed(kSeed);
        // Maps a draw to steps of 1/256: 384 gives 0.5. The order of draws, gradients first and
        // shuffle after, is part of the result; changing it changes the noise.
        const auto component = [&random] {
            return static_cast<float>(random.GetInteger() % (2 * kTableSize) - kTableSize) / kTableSize;
        };
        for (int i = 0; i < kTableSize; ++i)
        {
            permutation[i] = i;
            for (float& value : gradients[i])
                value = component();
        }
        for (int i = kTableSize - 1; i > 0; --i)
            std::swap(permutation[i], permutation[random.GetInteger() % kTableSize]);
        // The repeated copy spares masking summed indices: 255 + 255 = 510 still lies inside the
        // 514 entries.
        for (int i = 0; i < kTableSize + 2; ++i)
        {
            permutation[kTableSize + i] = permutation[i];
            gradients[kTableSize + i] = gradients[i];
        }
    }
};

const CNoiseTables& GetTables()
{
    static const CNoiseTables tables;
    return tables;
}

struct CLattice
{
    int b0;
    int b1;
    float r0;
    float r1;
};

CLattice Setup(float coordinate)
{
    // The offset is a multiple of 256, so it leaves the cell unchanged, and it makes truncation
    // round down for coordinates above -4096. For -0.25, t is 4095.75, giving cells 255 and 0 and
    // offsets 0.75 and -0.25.
    const float t = coordinate + kOffset;
    const int whole = static_cast<int>(t);
    const float r0 = t - static_cast<float>(whole);
    return {whole & kMask, ((whole & kMask) + 1) & kMask, r0, r0 - 1.0f};
}

float SCurve(float t)
{
    // Flat at 0 and 1, so neighbouring cells join without a crease; 0.25 gives 0.15625.
    return t * t * (3.0f - 2.0f * t);
}

float Lerp(float t, float a, float b)
{
    return a + t * (b - a);
}

float At(const std::array<float, 3>& q, float a, float b, float c)
{
    // The dot product of a corner's gradient and the offset from that corner, hence 0 at the
    // corner itself.
    return a * q[0] + b * q[1] + c * q[2];
}
} // namespace

float Noise3(const float point[3])
{
    const CNoiseTables& tables = GetTables();
    const auto& p = tables.permutation;
    const auto& g = tables.gradients;
    const CLattice x = Setup(point[0]);
    const CLattice y = Setup(point[1]);
    const CLattice z = Setup(point[2]);
    const int i = p[x.b0];
    const int j = p[x.b1];
    const int b00 = p[i + y.b0];
    const int b10 = p[j + y.b0];
    const int b01 = p[i + y.b1];
    const int b11 = p[j + y.b1];
    const float sx = SCurve(x.r0);
    const float sy = SCurve(y.r0);
    const float sz = SCurve(z.r0);
    const auto layer = [&](int bz, float rz) {
        const float a = Lerp(sx, At(g[b00 + bz], x.r0, y.r0, rz), At(g[b10 + bz], x.r1, y.r0, rz));
        const float b = Lerp(sx, At(g[b01 + bz], x.r0, y.r1, rz), At(g[b11 + bz], x.r1, y.r1, rz));
        return Lerp(sy, a, b);
    };
    return Lerp(sz, layer(z.b0, z.r0), layer(z.b1, z.r1));
}
