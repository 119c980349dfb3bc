#pragma once

#include <memory>

#include "morvanelib/gui/observerglue.h"
#include "source/frontend/frontendview.h"

class CButton;
class CTutorial;
class CTutorialChapter;

// The tutorial menu of the front end: its buttons "tutorial_button_1" to
// "tutorial_button_6" start the chapters as a single-player game.
class CTutorialScreen : public CWindowView
{
public:
    static constexpr int kChapterButtons = 6;

    CTutorialScreen(CFrontEnd* frontEnd, CFixedWindow* window);
    ~CTutorialScreen() override;

    // The chapter of the number counted from 1; a number past the chapters
    // there are does nothing, nor does a chapter whose country owns no
    // province or whose save is no plain name.
    void StartChapter(int number);
    CTutorial& GetTutorial() const { return *m_tutorial; }

private:
    void OnChapterButton(CButton* button);
    void OnBack();
    // The saved game the chapter begins from, or the scenario run to its
    // date.
    static void PrepareGame(const CTutorialChapter& chapter);
    void PostStartCommands(const CTutorialChapter& chapter) const;

    CButtonObserverGlue<CTutorialScreen> m_chapterGlue;
    CButtonObserverGlue<CTutorialScreen> m_backGlue;
    std::unique_ptr<CTutorial> m_tutorial;
};
