#pragma once

#include <deque>
#include <memory>

#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"
#include "source/country/countrytag.h"
#include "source/game/kovdate.h"

class CTutorialPage;

// One tutorial chapter, read from a file of the "tutorial" folder: the
// country the player plays, the start date or save it begins from, and its
// pages in file order. The defaults of "exclusive", "interactive",
// "tutorial_window" and "country" go to the pages read after them.
class CTutorialChapter : public CPersistent
{
public:
    static constexpr CKovDate kDefaultDate = CKovDate(1936, 4, 29);

    CTutorialChapter();
    ~CTutorialChapter() override;
    CTutorialChapter(const CTutorialChapter&) = delete;
    CTutorialChapter& operator=(const CTutorialChapter&) = delete;

    // An unknown key is skipped with its value or its whole block.
    void ReadField(CTokenReader& reader, int key) override;

    const CString& GetTitle() const { return m_title; }
    const CString& GetDescription() const { return m_description; }
    CCountryTag GetCountry() const { return m_country; }
    CKovDate GetDate() const { return m_date; }
    CString GetSaveGame() const { return m_saveGame; }
    bool IsExclusive() const { return m_exclusive; }
    bool IsInteractive() const { return m_interactive; }
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CTutorialPage& GetPage(int index) const { return *m_pages.at(index); }
    int GetCurrentPage() const { return m_currentPage; }

    // Opens the first page; a chapter without pages opens nothing and is
    // finished at once.
    void Start();
    // One frame: true once the chapter has run past its last page.
    bool Advance();
    // The current page's windows closed and every view of the screen.
    void Close();

private:
    bool IsPageIndex(int index) const { return index >= 0 && index < GetPageCount(); }
    void ReadPage(CTokenReader& reader);

    CString m_title;
    CString m_description;
    bool m_exclusive = false;
    bool m_interactive = false;
    CString m_windowType;
    CString m_saveGame;
    CCountryTag m_country;
    CKovDate m_date = kDefaultDate;
    std::deque<std::unique_ptr<CTutorialPage>> m_pages;
    int m_currentPage = -1;
};
