/*
 * Builds the program objects first, so that they outlive the whole desktop run.
 */
#include "source/app/desktophost.h"
#include "source/app/programentry.h"
#include "source/app/programobjects.h"

int main(int argc, char** argv)
{
    const CProgramObjects programObjects;
    ReadMessageBoxSwitch();
    return RunOnDesktop(JoinCommandLine(argc, argv));
}
