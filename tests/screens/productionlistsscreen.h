#pragma once

class CScreenDriver;

// Germany's production lists with a need of its AI set by the case; the
// second queue item moved up one place by its "prio" button.
void PlayProductionLists(CScreenDriver& driver);
// A resource convoy begun in the convoy settings, once the automatic ones
// are off and the game's first overseas convoys cancelled: the origin port
// picked, the creation window at the destination step.
void PlayConvoyCreation(CScreenDriver& driver);
// The destination picked: a day later the save holds Germany's new convoy.
void CheckConvoyCreationSave(CScreenDriver& driver);
