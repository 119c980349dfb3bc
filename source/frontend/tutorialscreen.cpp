/*
 * Turns a press of a chapter button into a single-player tutorial game. The button's name gives
 * the chapter number, the chapter is checked, and the game state is marked as a tutorial with the
 * chapter's country. The world is then loaded from a save or brought to the chapter's date, two
 * session commands add the player and hand over the country, and the launch is requested. The
 * checks come before the first change of state, so a refused chapter leaves the game state
 * untouched.
 */
#include "source/frontend/tutorialscreen.h"

#include "morvanelib/gui/button.h"
#include "morvanelib/io/safepath.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/net/session.h"
#include "morvanelib/platform/systeminterface.h"
#include "source/app/messagehandler.h"
#include "source/country/country.h"
#include "source/frontend/frontend.h"
#include "source/frontend/tutorial.h"
#include "source/frontend/tutorialchapter.h"
#include "source/game/gamestate.h"
#include "source/game/playercommands.h"
#include "source/game/setupcommands.h"
#include "source/game/worldload.h"

namespace
{

const char kChapterButtonPrefix[] = "tutorial_button_";
const char kTutorialSaveFolder[] = "tutorial/";
const char kTutorialPlayerName[] = "Mr Human";

// "tutorial_button_1" is 1 and so on to 6; 0 for any other name.
int ChapterOfButton(const CString& name)
{
    // Whole names are compared, so "tutorial_button_12" gives 0 and is not taken for chapter 1.
    for (int number = 1; number <= CTutorialScreen::kChapterButtons; ++number) {
        if (name == CString(kChapterButtonPrefix) + CString::FromInt(number))
            return number;
    }
    return 0;
}

void LogRefusal(int number, const char* reason)
{
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Tutorial chapter " << number << " refused: " << reason << "\n";
}

// The tag may lead to no country at all, so null is tested before Exists.
bool IsPlayable(const CTutorialChapter& chapter)
{
    const CCountry* country = chapter.GetCountry().GetCountry();
    return country != nullptr && country->Exists();
}

} // namespace

// One glue serves all six chapter buttons, which is why its handler receives the button and has to
// tell them apart by name.
CTutorialScreen::CTutorialScreen(CFrontEnd* frontEnd, CFixedWindow* window)
    : CWindowView(frontEnd, window),
      m_chapterGlue(this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &CTutorialScreen::OnChapterButton),
      m_backGlue(this, &CTutorialScreen::OnBack), m_tutorial(std::make_unique<CTutorial>())
{
    for (int number = 1; number <= kChapterButtons; ++number)
        BindButton(m_window, CString(kChapterButtonPrefix) + CString::FromInt(number), &m_chapterGlue);
    BindButton(m_window, "back_button", &m_backGlue);
}

CTutorialScreen::~CTutorialScreen()
{
    // The glues are members and die with the screen, so each button bound in the constructor is
    // unbound here under the same name.
    for (int number = 1; number <= kChapterButtons; ++number)
        UnbindButton(m_window, CString(kChapterButtonPrefix) + CString::FromInt(number), &m_chapterGlue);
    UnbindButton(m_window, "back_button", &m_backGlue);
}

void CTutorialScreen::OnChapterButton(CButton* button)
{
    // A null button and a foreign name both give 0, which starts nothing.
    const int number = button != nullptr ? ChapterOfButton(button->GetName()) : 0;
    if (number != 0)
        StartChapter(number);
}

void CTutorialScreen::StartChapter(int number)
{
    const CTutorialChapter* chapter = m_tutorial->GetChapter(number);
    if (chapter == nullptr)
        return;
    if (!IsPlayable(*chapter)) {
        LogRefusal(number, "its country owns no province");
        return;
    }
    // An empty name is allowed and means a start from the scenario. Any other name is appended to
    // the tutorial folder in PrepareGame, so it has to be plain for the path to stay in that
    // folder.
    if (!chapter->GetSaveGame().IsEmpty() && !IsPlainName(chapter->GetSaveGame())) {
        LogRefusal(number, "its save is no plain name");
        return;
    }
    CCurrentGameState& state = GetCurrentGameState();
    state.SetTutorial(true);
    state.SetTutorialChapter(number);
    state.SetPlayerCountry(chapter->GetCountry());
    CMessageHandler::GetInstance().ResetFlag();
    PrepareGame(*chapter);
    PostStartCommands(*chapter);
    m_frontEnd->RequestLaunch();
}

// The save is only read: the tutorial's files stay as shipped. A missing
// save starts from the state the front end holds.
void CTutorialScreen::PrepareGame(const CTutorialChapter& chapter)
{
    CCurrentGameState& state = GetCurrentGameState();
    if (!chapter.GetSaveGame().IsEmpty()) {
        const CString path = kTutorialSaveFolder + chapter.GetSaveGame();
        // A missing file passes without a message; only a file that exists and fails to load is
        // logged.
        if (GetSystemInterface()->FileExists(path) && !state.LoadSaveFile(path))
            CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Tutorial: cannot load " << path << "\n";
        return;
    }
    const CKovDate noted = state.GetDate();
    ResetGameToScenario(false);
    if (noted != chapter.GetDate())
        RunHistoryTo(chapter.GetDate());
}

void CTutorialScreen::PostStartCommands(const CTutorialChapter& chapter) const
{
    CSession* session = m_frontEnd->GetSession();
    if (session == nullptr) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Tutorial: no session to start the chapter in\n";
        return;
    }
    const int machineId = session->GetMachineId();
    // The player is added before the country is handed over, as the second command refers to the
    // same machine id.
    session->PostCommand(new CAddPlayer(kTutorialPlayerName, machineId, true));
    session->PostCommand(new CSetCountryControllerCommand(chapter.GetCountry(), CCountryTag(), machineId));
}

void CTutorialScreen::OnBack()
{
    // Both marks are cleared so that a game started later from the menu does not count as a
    // tutorial, which would for instance keep ScheduleAutosave from asking for saves.
    CCurrentGameState& state = GetCurrentGameState();
    state.SetTutorial(false);
    state.SetTutorialChapter(0);
    m_frontEnd->ShowView(StartMenuView());
}
