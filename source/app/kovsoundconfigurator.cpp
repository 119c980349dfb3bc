/*
 * Turns the file name read from a sound definition into a path, using default directory settings
 * when GetDirectorySettings() gives null.
 */
#include "source/app/kovsoundconfigurator.h"

#include "morvanelib/tokens/tokenreader.h"
#include "source/config/directorysettings.h"

void CKovSoundConfigurator::ReadFile(CTokenReader& reader)
{
    CString name;
    reader.ReadString(name);
    if (const CDirectorySettings* folders = GetDirectorySettings())
        m_file = folders->GetFilePath(kFolderSound, name);
    else
        m_file = CDirectorySettings().GetFilePath(kFolderSound, name);
}
