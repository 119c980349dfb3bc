#pragma once

class CScreenDriver;

// Germany's air wing builder: a wing chosen from its row, three runs side
// by side, sorted by speed.
void PlayAirBuilder(CScreenDriver& driver);
// Accepted: a day later the save holds the three runs on the queue.
void CheckAirBuilderSave(CScreenDriver& driver);
// Germany's brigade builder: a brigade chosen from its row, one more run
// side by side, sorted by softness.
void PlayBrigadeBuilder(CScreenDriver& driver);
