#pragma once

class CCountryTag;
class CUnit;

// Moves the parent's children, and theirs, to the owner's unit list and
// back under the parent, home from any expedition.
void TransferUnitChildren(CUnit& parent, const CCountryTag& owner);
