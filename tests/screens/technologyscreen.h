#pragma once

class CScreenDriver;

// Germany's technology screen: opened from the top bar, the second folder,
// four technologies started through their entries' details.
void PlayTechnologyScreen(CScreenDriver& driver);
