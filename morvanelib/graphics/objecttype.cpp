/*
 * Reads the keys common to drawable types and switches their resources on and off by load phase,
 * with m_loaded keeping a second load or unload from reaching the subclass.
 */
#include "morvanelib/graphics/objecttype.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"

void CObjectType::ReadField(CTokenReader& reader, int key)
{
    switch (key)
    {
    case kKeywordName:
        reader.ReadString(m_name);
        return;
    case kKeywordLoadType: {
        CString phase;
        reader.ReadString(phase);
        m_loadPhase = phase == "FRONTEND" ? kLoadPhaseFrontEnd : phase == "INGAME" ? kLoadPhaseInGame : kLoadPhaseStartup;
        return;
    }
    case kKeywordNorefcount:
        reader.ReadBool(m_noRefCount);
        return;
    default:
        CPersistent::ReadField(reader, key);
    }
}

void CObjectType::ReadCommonField(CTokenReader& reader, int key)
{
    // The qualified call stays in this class; a virtual one would re-enter an override that itself
    // calls ReadCommonField.
    if (key == kKeywordName || key == kKeywordLoadType || key == kKeywordNorefcount)
        CObjectType::ReadField(reader, key);
    else
        reader.SkipValue();
}

void CObjectType::Release()
{
    if (m_referenceCount > 0)
        --m_referenceCount;
}

bool CObjectType::LoadForPhase(CGraphics& graphics, int phase)
{
    if (m_loaded || !AnswersPhase(phase))
        return false;
    // Set ahead of Load, so IsLoaded already answers true while the subclass loads.
    m_loaded = true;
    Load(graphics);
    return true;
}

bool CObjectType::UnloadForPhase(CGraphics& graphics, int phase)
{
    if (!m_loaded || !AnswersPhase(phase))
        return false;
    m_loaded = false;
    Unload(graphics);
    return true;
}
