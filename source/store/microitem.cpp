/*
 * Turns version texts into comparable integers and builds download paths.
 */
#include "source/store/microitem.h"

#include <cmath>
#include <cstdlib>

int GetContentVersion(const CString& version)
{
    const double number = std::strtod(version.GetCharPtr(), nullptr);
    // The added half thousandth makes the later floor round to the nearest: "1.01" gives about
    // 1010.5, so 1010.
    const float thousandths = static_cast<float>(static_cast<float>(number + 0.0005) * 1000.0f);
    if (!std::isfinite(thousandths) || std::fabs(thousandths) > 2.0e9f)
        return thousandths > 0.0f ? 2000000000 : -2000000000;
    return static_cast<int>(std::floor(thousandths));
}

CString GetDownloadPath(const CMicroItem& item)
{
    return "download/" + item.filename;
}
