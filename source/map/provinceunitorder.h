#pragma once

template <typename T>
class CList;
class CTokenReader;
class CTokenWriter;
class CUnit;

// The order in which a province's units came decides which of them meets
// an enemy first. The units are saved by country, so a load would place them
// in another order: the province's save names them in their own.

// One "unit" id a unit, for a province that holds more than one.
void WriteUnitOrder(CTokenWriter& writer, const CList<CUnit*>& units);
// Remembers the unit until every unit of the save is placed.
void ReadUnitOrderEntry(CTokenReader& reader, int provinceId);
// Puts the units of each province the save named in the saved order, those
// it did not name after them as they came; an id of no unit there is passed
// over. Called once the save is read; also forgets what it applied.
void RestoreLoadedUnitOrders();
