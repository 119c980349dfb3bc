#pragma once

class CScreenDriver;

// A German division standing by itself, selected and sent into a German
// neighbour by a right click there, seen from low over it: its mark, the
// order's decal and the arrows of its path.
void PlaySelectedArmyPath(CScreenDriver& driver);
// Germany's 1st army handed to the computer with its own province as its
// area and two objectives, seen from over it: the objective icons and their
// names.
void PlayPlanObjectives(CScreenDriver& driver);
// Berlin seen from low over it: its capital and its stacks, whose counters
// show the automated 1st army and the selected I. corps under it (both in
// the automation display's state), the corps' division as a descendant of
// the selection, the others plain; the corps marches into a German
// neighbour, and the army group retreats under its shield.
void PlayBerlinStacks(CScreenDriver& driver);
