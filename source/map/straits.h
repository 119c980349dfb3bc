#pragma once

class CMap;

// Logs every passage or blocker define that names no province of the map;
// such a passage counts as closed.
void LogUnknownPassageDefines(const CMap& map);
