#pragma once

class CCountryTag;
class CSelectable;
class CSelection;
class CUnit;

// Indexes into the application's cursor list.
constexpr int kNormalCursor = 0;
constexpr int kBusyCursor = 1;
constexpr int kBoxCursor = 3;
constexpr int kSelectedCursor = 4;
constexpr int kNoMoveCursor = 5;
constexpr int kFriendlyMoveCursor = 6;
constexpr int kAttackMoveCursor = 7;
constexpr int kEmbarkCursor = 8;
constexpr int kDeployValidCursor = 10;
constexpr int kDeployNotValidCursor = 11;
constexpr int kObjectiveCursor = 12;

// What a right click on the picked unit or province would do with the
// selection whose first object is given (neither a province nor a port):
// over own units, other objects, or nothing while units are selected, the
// selected cursor; else move, attack, embark or no move, as the player's
// relations and the sea routes from the unit panel's first unit allow.
int ChooseTargetCursor(const CSelectable& selected, const CUnit* panelFirst, const CSelectable* picked,
                       const CCountryTag& player);

// The province the map marks for the selection: one province alone,
// still marked selected, while no box is drawn and no drag runs; 0 for none.
int MarkedProvinceOf(const CSelection& selection, bool boxSelecting, bool dragging);
