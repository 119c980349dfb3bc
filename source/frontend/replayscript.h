#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "source/game/kovdate.h"

class CFrontEnd;
struct SDL_Window;

// A script of input and checks played against the running screen (the front
// end, then the game it starts or quick-starts), one step per line: "<frame> <command>
// [arguments]", '#' starting a comment.
//   move X Y     the pointer to the window point
//   press        left button down at the pointer; release: up
//   key NAME     a key stroke (down and up) of the SDL key name, "F11"
//   text WORD    the word typed, as the keyboard's text input (at most 31
//                bytes, no spaces)
//   shot FILE    the frame just presented, as a PNG
//   dump FILE    the screen's widget trees, as text
//   quit         ends the program
//   await FILE   the script holds at this frame, the screen running on, until
//                the file exists: another program's turn to act first
//   awaittext TEXT  as await, until the screen's widget trees hold the text
//                (the rest of the line): a screen that comes after a wait
//                of the network, however many frames that takes
//   runto DATE FILE  the game runs on to the date (year.month.day) as the
//                game driver runs one, and is saved as FILE once there; the
//                program then ends. A step reached before the game starts
//                begins with it. In a multiplayer game the host runs it on
//                and holds it at the date for every machine with a forced
//                pause, each machine saving it as that pause runs; the host
//                ends once its players have left.
//   runfor DAYS FILE  as runto, to the date that lies the days on from the
//                game's date when the step begins in the game.
// Input goes to SDL's queue and reaches the screens on the next frame.
// Files are plain names, written beside the script.
class CReplayScript
{
public:
    // False, with the reason logged, when the file cannot be read or a line
    // is not understood.
    bool Load(const std::string& path);
    // The steps of the frame, counted from 1; input steps before drawing,
    // checks after it.
    void PushInput(int frame, SDL_Window* window);
    void RunChecks(int frame, const std::function<std::string()>& dumpWidgets);
    bool IsEmpty() const { return m_steps.empty(); }
    // Drops the steps up to the frame and counts the rest on from it: the
    // script goes on in the screen that this frame's screen hands over to.
    void ContinueAfter(int frame);

    // A "runto" step: the date its game runs on to and the save it writes.
    struct CRunTo
    {
        CKovDate date;
        std::string path;
    };
    // The run-for steps begun at this frame or before take their date from
    // today's the first time.
    void DateRunFor(int frame, const CKovDate& today);
    // The run-to step begun at this frame or before and not yet ended; a
    // run-for step once dated.
    std::optional<CRunTo> GetRunTo(int frame) const;
    void EndRunTo() { m_runToEnded = true; }
    bool HasEndedRunTo() const { return m_runToEnded; }

private:
    // Moves the frame's steps and all later ones a frame on while a file
    // or a text awaited at this frame is missing.
    void HoldForAwaited(int frame);
    bool IsAwaitedTextAt(int frame) const;

    struct CStep
    {
        int frame = 0;
        std::string command;
        std::string text;
        int x = 0;
        int y = 0;
        // Of a named step's file, beside the script.
        std::string path;
        CKovDate date;
        // Of a run-for step.
        int days = 0;
        bool dated = false;
    };

    std::vector<CStep> m_steps;
    std::string m_folder;
    int m_pointerX = 0;
    int m_pointerY = 0;
    bool m_runToEnded = false;
    // The widget trees after the last frame, kept only while the next frame
    // awaits a text.
    std::string m_shown;
};

// The widget trees of the front end's windows, the root window's first, the
// game set-up's option window after the lobby's.
std::string DumpFrontEndWidgets(const CFrontEnd& frontEnd);
