#pragma once

class CKovIdler;

// Whether the month that has just begun (months from 0 for January) is due
// for an autosave at the settings' interval: 1 every month, 2 January and
// July, 3 January, 4 January of a year divisible by 5; any other never.
bool IsAutosaveDue(int interval, int year, int monthOfYear);

// The screen's step at a new month: the pending request is cleared, then a
// due month asks for a save. A multiplayer game's host posts the request as a
// command, so that every machine saves at the same tick, and a client posts
// nothing; a single-player game raises the request at once. A tutorial never
// saves.
void ScheduleAutosave(CKovIdler& idler);
