#include <cstdlib>
#include <exception>

#include "morvanelib/core/exception.h"
#include "morvanelib/core/string.h"
#include "morvanelib/window/messagebox.h"
#include "source/app/desktophost.h"
#include "source/app/programentry.h"
#include "source/app/programobjects.h"

namespace {

// Tests that start the program turn message boxes off with
// MORVANE_MESSAGE_BOXES=off, so that nothing waits for a click.
void ReadMessageBoxSwitch()
{
    const char* value = std::getenv("MORVANE_MESSAGE_BOXES");
    if (value != nullptr && CString(value) == "off")
        SetMessageBoxesShown(false);
}

} // namespace

int main(int argc, char** argv)
{
    const CProgramObjects programObjects;
    ReadMessageBoxSwitch();
    CDesktopHost host;
    // What the entry does not expect, such as a log file that cannot be
    // made, still ends the program with a reason.
    try {
        return RunProgram(JoinCommandLine(argc, argv), host);
    } catch (const CException& failure) {
        ShowMessageBox("Error!", failure.GetText(), kMessageBoxExclamation);
    } catch (const std::exception& failure) {
        ShowMessageBox("Error!", failure.what(), kMessageBoxExclamation);
    }
    return 1;
}
