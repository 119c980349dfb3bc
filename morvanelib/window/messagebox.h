#pragma once

class CString;

// The icon beside a box's text.
enum EMessageBoxIcon
{
    kMessageBoxPlain,
    kMessageBoxExclamation,
    kMessageBoxError,
};

// Writes the text to standard error and, while boxes are shown, shows it in
// a message box with an OK button and no owner window, waiting until it is
// closed.
void ShowMessageBox(const CString& title, const CString& text, EMessageBoxIcon icon = kMessageBoxError);
// Tests turn the boxes off, so that nothing waits for a click.
void SetMessageBoxesShown(bool shown);
