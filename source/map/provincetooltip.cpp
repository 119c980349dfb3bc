#include "source/map/province.h"

#include <iterator>

#include "morvanelib/core/sourcelocation.h"
#include "source/common/localisedtext.h"

// Levels 3 to 8 are named one lower, "INTEL_2" to "INTEL_7".
CString GetIntelLevelText(int level)
{
    static const char* const kKeys[] = {"INTEL_NONE", "INTEL_STRUCTURES", "INTEL_UNITS", "INTEL_2", "INTEL_3",
                                        "INTEL_4",    "INTEL_5",          "INTEL_6",     "INTEL_7", "MAX_INTEL_LEVEL"};
    if (level < 0 || level >= static_cast<int>(std::size(kKeys)))
        return CString();
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), kKeys[level]);
}
