#pragma once

class CCountryTag;
class CUnit;

// Moves the parent's children, and theirs, to the owner's unit list and
// back under the parent. Lent, each records the country it leaves as its
// lender; otherwise each is home from any expedition.
void TransferUnitChildren(CUnit& parent, const CCountryTag& owner, bool lent = false);
// The same for the unit itself, which leaves its own parent first.
void HandOverUnitTree(CUnit& unit, const CCountryTag& owner, bool lent);
