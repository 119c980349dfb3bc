#pragma once

// Reads every "*.txt" file of the "models" sub-folder of the units folder,
// base files first, into the historical model lists of the country whose
// tag starts the file's name; then reports incomplete models.
void LoadUnitModels();
