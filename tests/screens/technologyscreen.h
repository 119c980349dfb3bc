#pragma once

class CScreenDriver;

// Germany's technology screen: opened from the top bar, the second folder
// shown, an entry clicked, four technologies started through their
// entries' details.
void PlayTechnologyScreen(CScreenDriver& driver);
// A day later the saved game ends GER's research queue with them.
void CheckTechnologySave(CScreenDriver& driver);
