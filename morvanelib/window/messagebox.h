#pragma once

class CString;

// Writes the text to standard error and, while boxes are shown, shows it in
// a message box with an OK button, waiting until it is closed.
void ShowMessageBox(const CString& title, const CString& text);
// Tests turn the boxes off, so that nothing waits for a click.
void SetMessageBoxesShown(bool shown);
