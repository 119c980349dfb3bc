#pragma once

#include <deque>
#include <memory>

#include "morvanelib/lua/reloadableinterface.h"

class CTutorialChapter;

// The tutorial's chapters, one per file of the "tutorial" folder in the
// order of their names, and the one being played: the tutorial menu keeps
// one to read the chapters' countries, dates and saves, the in-game screen
// one that runs the chosen chapter page by page. Read again, and the current
// chapter restarted, when "interface\tutorial.gui" changes.
class CTutorial : public CReloadableInterface
{
public:
    CTutorial();
    ~CTutorial() override;

    // The chapters read again; a chapter that was started starts anew.
    bool Reload() override;

    int GetChapterCount() const { return static_cast<int>(m_chapters.size()); }
    // The chapter of the number counted from 1; null outside 1 to the count.
    CTutorialChapter* GetChapter(int number) const;
    int GetCurrentChapter() const { return m_currentChapter; }

    // Starts the chapter of the index, held to the chapters there are, at
    // its first page; the chapter that ran is closed first. Without chapters
    // nothing opens and the tutorial counts as finished.
    void GoToPage(int chapter);
    // One frame: true once the current chapter has finished.
    bool Update();
    // True when no page runs, else whether the running page is interactive:
    // a plain page holds the game's pause.
    bool IsPageDone() const;

private:
    void LoadChapters();
    void DeleteChapters();

    std::deque<std::unique_ptr<CTutorialChapter>> m_chapters;
    int m_currentChapter = -1;
    bool m_finished = false;
};
