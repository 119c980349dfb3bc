/*
 * Reads a chapter's keys and pages, then runs the pages in order. m_currentPage is -1 before
 * Start, a valid index while a page is open, and the page count once the last one has ended. Start
 * opens page 0, Advance is called each frame to move on, and Close can end the chapter at any
 * point.
 */
#include "source/frontend/tutorialchapter.h"

#include "morvanelib/tokens/blockvalue.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/app/kovidler.h"
#include "source/common/fieldforms.h"
#include "source/frontend/tutorialpage.h"

// Defined here, as is the destructor, because the header only declares CTutorialPage and the page
// pointers need the full type to delete it.
CTutorialChapter::CTutorialChapter() = default;

CTutorialChapter::~CTutorialChapter() = default;

void CTutorialChapter::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordTitle:
        reader.ReadString(m_title);
        break;
    case kKeywordDesc:
        reader.ReadString(m_description);
        break;
    case kKeywordDate:
        m_date = ReadDate(reader);
        break;
    case kKeywordCountry:
        m_country = ReadCountryTag(reader);
        break;
    case kKeywordTutorialWindow:
        reader.ReadString(m_windowType);
        break;
    case kKeywordExclusive:
        m_exclusive = ReadFlag(reader);
        break;
    case kKeywordInteractive:
        m_interactive = ReadFlag(reader);
        break;
    case kKeywordSaveGame:
        reader.ReadString(m_saveGame);
        break;
    case kKeywordPage:
        ReadPage(reader);
        break;
    default:
        reader.SkipValue();
        break;
    }
}

void CTutorialChapter::ReadPage(CTokenReader& reader)
{
    auto page = std::make_unique<CTutorialPage>(m_windowType, m_exclusive, m_interactive, m_country);
    // The page joins the chapter only if its block was read successfully; otherwise it is dropped
    // here.
    if (ReadBlockInto(reader, *page))
        m_pages.push_back(std::move(page));
}

void CTutorialChapter::Start()
{
    m_currentPage = 0;
    if (IsPageIndex(m_currentPage))
        m_pages[m_currentPage]->Open();
}

bool CTutorialChapter::Advance()
{
    // Must come before the index check, which -1 would also fail: a chapter not yet started would
    // then count as finished.
    if (m_currentPage == -1)
        return false;
    if (!IsPageIndex(m_currentPage))
        return true;
    CTutorialPage& page = *m_pages[m_currentPage];
    if (page.IsRunning())
        return false;
    page.CloseWindows();
    // With two pages, the end of page 0 opens page 1 and returns false; the end of page 1 makes
    // the index 2 and returns true.
    ++m_currentPage;
    if (!IsPageIndex(m_currentPage))
        return true;
    m_pages[m_currentPage]->Open();
    return false;
}

void CTutorialChapter::Close()
{
    if (IsPageIndex(m_currentPage))
        m_pages[m_currentPage]->CloseWindows();
    // The views are closed even when no page is open, provided there is a current idler.
    if (CKovIdler* idler = GetCurrentIdler())
        idler->ExecuteViewCommand("close_all", "", "", 0);
}
