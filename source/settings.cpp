/*
 * Serves the player's language tags and the one shared settings object.
 */
#include "source/settings.h"

CGrammarTags CSettings::GetGuiBlock() const
{
    return m_gui.m_language;
}

CSettings* GetSettings()
{
    static CSettings settings;
    return &settings;
}
