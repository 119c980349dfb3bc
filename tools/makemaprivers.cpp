/*
 * Turns the river pixels drawn on the world map into source, width, junction and mouth values, one
 * connected network at a time. A flood fill gathers a network, an outlet is chosen, and a
 * breadth-first walk from it gives the pixels their distance and their next pixel downstream. The
 * rivers are then traced from their sources, longest first, each claiming the pixels it passes,
 * and what stays unclaimed is erased. The depth, parent and claimed arrays hold one entry a map
 * pixel and last across all networks.
 */
#include "tools/makemaprivers.h"

#include <algorithm>
#include <array>
#include <deque>
#include <vector>

#include "tools/world.h"

namespace
{
constexpr std::uint8_t kNoRiver = 255;
constexpr std::uint8_t kSource = 0;
constexpr std::uint8_t kJunction = 1;
constexpr int kNarrowest = 2;
constexpr int kWidest = 11;
constexpr int kPixelsPerWidth = 10;
constexpr int kFirstMouth = 12;
constexpr int kMouthCells = 11;
// Only pixels sharing a side connect: two that touch just at a corner do not join their networks.
// The order also decides which sea pixel FindSeaBeside returns when there are several.
constexpr std::array<std::array<int, 2>, 4> kSteps = {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};

class CRiverShaper
{
public:
    explicit CRiverShaper(CWorld& world)
        : m_world(world), m_parent(world.rivers.size(), -1), m_depth(world.rivers.size(), -1),
          m_claimed(world.rivers.size(), false)
    {
    }

    void Shape()
    {
        for (int index = 0; index < static_cast<int>(m_world.rivers.size()); ++index)
        {
            if (m_world.rivers[index] != kNoRiver && m_depth[index] < 0)
                ShapeNetwork(index);
        }
    }

private:
    bool IsRiver(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < m_world.width && y < m_world.height &&
               m_world.rivers[m_world.GetIndex(x, y)] != kNoRiver;
    }

    // The sea pixel beside a river pixel, -1 for none.
    int FindSeaBeside(int index) const
    {
        const int x = index % m_world.width;
        const int y = index / m_world.width;
        for (const auto& step : kSteps)
        {
            const int nx = x + step[0];
            const int ny = y + step[1];
            if (nx >= 0 && ny >= 0 && nx < m_world.width && ny < m_world.height &&
                m_world.IsWater(m_world.ids[m_world.GetIndex(nx, ny)]))
                return m_world.GetIndex(nx, ny);
        }
        return -1;
    }

    std::vector<int> Neighbours(int index) const
    {
        const int x = index % m_world.width;
        const int y = index / m_world.width;
        std::vector<int> found;
        for (const auto& step : kSteps)
        {
            if (IsRiver(x + step[0], y + step[1]))
                found.push_back(m_world.GetIndex(x + step[0], y + step[1]));
        }
        return found;
    }

    // The pixels of one network by their distance to its outlet: the first
    // pixel beside the sea, else the first end of a line.
    std::vector<int> Collect(int start)
    {
        std::vector<int> pixels{start};
        m_depth[start] = 0;
        for (std::size_t next = 0; next < pixels.size(); ++next)
        {
            for (int neighbour : Neighbours(pixels[next]))
            {
                if (m_depth[neighbour] < 0)
                {
                    // Zero marks the pixel as gathered but not yet measured: it enters the list
                    // once, and MeasureFrom knows it still has to visit it.
                    m_depth[neighbour] = 0;
                    pixels.push_back(neighbour);
                }
            }
        }
        // Index order, row by row, makes the outlet and the order of equally long rivers
        // independent of where the fill went first.
        std::sort(pixels.begin(), pixels.end());
        return pixels;
    }

    int ChooseOutlet(const std::vector<int>& pixels) const
    {
        for (int pixel : pixels)
        {
            if (FindSeaBeside(pixel) >= 0)
                return pixel;
        }
        // One neighbour or none is the end of a line. A closed loop away from the sea has no such
        // end and falls back to its lowest index.
        for (int pixel : pixels)
        {
            if (Neighbours(pixel).size() <= 1)
                return pixel;
        }
        return pixels.front();
    }

    // Breadth first, so depths count the shortest way: the outlet has 1, its neighbours 2. A
    // parent is one step nearer the outlet, whose own parent stays -1, so following parents comes
    // to an end.
    void MeasureFrom(int outlet)
    {
        std::deque<int> queue{outlet};
        m_depth[outlet] = 1;
        while (!queue.empty())
        {
            const int pixel = queue.front();
            queue.pop_front();
            for (int neighbour : Neighbours(pixel))
            {
                if (m_depth[neighbour] != 0)
                    continue;
                m_depth[neighbour] = m_depth[pixel] + 1;
                m_parent[neighbour] = pixel;
                queue.push_back(neighbour);
            }
        }
    }

    void ShapeNetwork(int start)
    {
        const std::vector<int> pixels = Collect(start);
        const int outlet = ChooseOutlet(pixels);
        MeasureFrom(outlet);
        std::vector<bool> hasChild(m_world.rivers.size(), false);
        for (int pixel : pixels)
        {
            if (m_parent[pixel] >= 0)
                hasChild[m_parent[pixel]] = true;
        }
        // The longest river first, so that it runs on to the outlet.
        std::vector<int> sources;
        for (int pixel : pixels)
        {
            // A pixel that is nobody's parent starts a river. The outlet is left out, so a network
            // of a single pixel has no source and is erased below.
            if (!hasChild[pixel] && pixel != outlet)
                sources.push_back(pixel);
        }
        std::stable_sort(sources.begin(), sources.end(), [this](int a, int b) { return m_depth[a] > m_depth[b]; });
        for (int source : sources)
            DrawRiver(source);
        for (int pixel : pixels)
        {
            if (!m_claimed[pixel])
                m_world.rivers[pixel] = kNoRiver;
        }
    }

    // From the source down to the outlet or to the river it joins.
    void DrawRiver(int source)
    {
        std::vector<int> path;
        int pixel = source;
        while (pixel >= 0 && !m_claimed[pixel])
        {
            path.push_back(pixel);
            pixel = m_parent[pixel];
        }
        // The walk stops at -1 past the outlet or on a pixel an earlier river claimed. A tributary
        // of one pixel cannot be both source and junction; left unclaimed, it is erased by
        // ShapeNetwork.
        const bool joins = pixel >= 0;
        // A tributary's last pixel becomes the junction beside the river.
        if (joins && path.size() < 2)
            return;
        for (std::size_t step = 0; step < path.size(); ++step)
        {
            // One wider every ten pixels: steps 1 to 9 give 2, step 10 gives 3, and from step 90
            // on the width stays at 11.
            const int width = std::min(kNarrowest + static_cast<int>(step) / kPixelsPerWidth, kWidest);
            m_world.rivers[path[step]] = static_cast<std::uint8_t>(step == 0 ? kSource : width);
            m_claimed[path[step]] = true;
        }
        if (joins)
            m_world.rivers[path.back()] = kJunction;
        else
            EndInTheSea(path.back());
    }

    // Each mouth takes the next cell of the mouth texture.
    void EndInTheSea(int outlet)
    {
        const int sea = FindSeaBeside(outlet);
        if (sea < 0 || m_world.rivers[outlet] == kSource)
            return;
        // The remainder is taken before the sum: mouths 0 to 10 get 12 to 22, and mouth 11 starts
        // again at 12.
        const auto mouth = static_cast<std::uint8_t>(kFirstMouth + m_mouths++ % kMouthCells);
        m_world.rivers[outlet] = mouth;
        m_world.rivers[sea] = mouth;
        m_claimed[sea] = true;
        // The sea pixel now holds a river value; without a depth, Shape would take it for the
        // start of a new network.
        m_depth[sea] = 0;
    }

    CWorld& m_world;
    std::vector<int> m_parent;
    // -1 for a pixel not seen yet, 0 once gathered, and from 1 up the distance to the outlet.
    std::vector<int> m_depth;
    std::vector<bool> m_claimed;
    int m_mouths = 0;
};
} // namespace

void ShapeRivers(CWorld& world)
{
    CRiverShaper(world).Shape();
}
