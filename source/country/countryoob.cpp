/*
 * Reads the country's starting units from the scenario's history folder into the country itself.
 */
#include "morvanelib/io/safepath.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"
#include "source/config/directorysettings.h"
#include "source/country/country.h"

// The scenario's history names the file; only a name inside the history's
// units folder is opened.
void CCountry::LoadOrderOfBattle()
{
    // The rebel tag is let through although its country may not exist.
    if (m_oobFile.IsEmpty() || (!Exists() && !m_tag.IsRebelTag()))
        return;
    // Checked before the name is joined to the folder, so a refused name never reaches the file
    // system.
    if (!IsPathInsideFolder(m_oobFile)) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR)
            << "Order of battle '" << m_oobFile << "' of " << m_tag.GetString() << " is no file of history/units\n";
        return;
    }
    const CString path = GetDirectorySettings()->GetFilePath(kFolderHistory, "units/" + m_oobFile);
    // A missing file is no error and is not logged.
    if (path.IsEmpty() || !GetSystemInterface()->FileExists(path))
        return;
    Read(*OpenDataFile(path));
}
