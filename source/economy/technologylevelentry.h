#pragma once

class CFixedPoint;
class CTokenReader;
class CTokenWriter;

// The written form of one technology's state, `key={level progress}` on a
// line of its own, which a country's research and a sub-unit's equipment
// share.
void WriteTechnologyLevelEntry(CTokenWriter& writer, int keyId, int level, CFixedPoint progress);

// Reads the block of the current pair; a block that is not two numbers with
// the level not negative is logged with the file and line, and answers false.
bool ReadTechnologyLevelEntry(CTokenReader& reader, int& level, CFixedPoint& progress);
