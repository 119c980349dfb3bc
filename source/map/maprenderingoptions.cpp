/*
 * Keeps the map's drawing options as switches, which are saved, and as bits of a layer mask, which
 * is not. Setters change both forms, while reading fills only the switches and AfterRead then
 * carries them over to the mask.
 */
#include "source/map/maprenderingoptions.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"

namespace {

// Leaves the other bits alone: switching layer 4 off in 5 gives 1.
int WithLayer(int layers, int layer, bool on)
{
    return on ? layers | layer : layers & ~layer;
}

} // namespace

void CMapRenderingOptions::SetRenderTrees(bool renderTrees)
{
    m_renderTrees = renderTrees;
    m_layerFlags = WithLayer(m_layerFlags, kLayerTrees, renderTrees);
}

void CMapRenderingOptions::ToggleLayers(int layers)
{
    m_layerFlags ^= layers;
    // The flip may have included the tree bit, so the saved switch is taken anew from the mask.
    m_renderTrees = (m_layerFlags & kLayerTrees) != 0;
}

void CMapRenderingOptions::WriteFields(CTokenWriter& writer)
{
    writer.WriteBool(kKeywordRenderTrees, m_renderTrees);
    writer.WriteBool(kKeywordOnmap, m_onMap);
    writer.WriteBool(kKeywordSimpleWater, m_simpleWater);
    writer.WriteBool(kKeywordAlwaysCounters, m_alwaysCounters);
}

void CMapRenderingOptions::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordRenderTrees:
        reader.ReadBool(m_renderTrees);
        break;
    case kKeywordOnmap:
        reader.ReadBool(m_onMap);
        break;
    case kKeywordSimpleWater:
        reader.ReadBool(m_simpleWater);
        break;
    case kKeywordAlwaysCounters:
        reader.ReadBool(m_alwaysCounters);
        break;
    default:
        // Keys of other versions are no error.
        reader.SkipValue();
        break;
    }
}

// Must follow the reading of the fields, or the mask would still show the earlier tree and on-map
// settings.
void CMapRenderingOptions::AfterRead()
{
    m_layerFlags = WithLayer(m_layerFlags, kLayerTrees, m_renderTrees);
    m_layerFlags = WithLayer(m_layerFlags, kLayerOnMap, m_onMap);
}
