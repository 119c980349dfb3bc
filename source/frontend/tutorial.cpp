/*
 * Loads the tutorial's chapters from their folder and plays one at a time. GoToPage closes the
 * running chapter and starts another, then Update advances it once a frame until it reports its
 * end. m_currentChapter is an index from 0, or -1 when none was started, while m_finished holds
 * the result until the next GoToPage.
 */
#include "source/frontend/tutorial.h"

#include <algorithm>

#include "morvanelib/core/exception.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"
#include "source/frontend/tutorialchapter.h"
#include "source/frontend/tutorialpage.h"

namespace
{

const char kTutorialFolder[] = "tutorial";

// The file's first key opens the chapter's block and is not read as one of
// its keys.
std::unique_ptr<CTutorialChapter> ReadChapter(const CString& path)
{
    auto chapter = std::make_unique<CTutorialChapter>();
    const std::unique_ptr<CTokenReader> reader = OpenDataFile(path);
    CLexer& lexer = *reader->GetLexer();
    lexer.Peek();
    const int type = lexer.GetToken().type;
    // A file with no key to open a block leaves the chapter at its defaults; it is still returned
    // and counted.
    if (type != kTokenEnd && type != kTokenCloseBrace) {
        reader->NextKey();
        reader->ReadObject(chapter.get());
    }
    return chapter;
}

} // namespace

CTutorial::CTutorial() : CReloadableInterface("interface/tutorial.gui")
{
    LoadChapters();
}

CTutorial::~CTutorial()
{
    DeleteChapters();
}

// The menu's tutorial never started a chapter: it only reads them again.
bool CTutorial::Reload()
{
    const int chapter = m_currentChapter;
    DeleteChapters();
    LoadChapters();
    // Must be reset before GoToPage, which would otherwise call Close on a freshly read chapter
    // that never started. If fewer chapters were read this time, GoToPage holds the old index to
    // the last one.
    m_currentChapter = -1;
    if (chapter != -1)
        GoToPage(chapter);
    return true;
}

// The platform lists a folder by name without regard to case, so the
// chapter numbers follow the file names.
void CTutorial::LoadChapters()
{
    const CList<CString> names = GetSystemInterface()->ListFiles(kTutorialFolder, ".txt", false);
    for (const auto* node = names.GetHead(); node; node = node->next) {
        const CString path = CString(kTutorialFolder) + "/" + node->value;
        try {
            // A file that can't be read is logged and left out, so the chapters after it move up
            // one number.
            m_chapters.push_back(ReadChapter(path));
        } catch (const CFileException&) {
            CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Tutorial: cannot read " << path << "\n";
        }
    }
}

void CTutorial::DeleteChapters()
{
    m_chapters.clear();
}

CTutorialChapter* CTutorial::GetChapter(int number) const
{
    // Numbers count from 1 here but from 0 in GoToPage: number 1 is index 0.
    return number >= 1 && number <= GetChapterCount() ? m_chapters[number - 1].get() : nullptr;
}

void CTutorial::GoToPage(int chapter)
{
    // With five chapters, 7 becomes 4 and -2 becomes 0. The inner max keeps the upper bound from
    // falling below the lower one when there are none; the index is then 0, and only in that case
    // does the later count check hold.
    chapter = std::clamp(chapter, 0, std::max(GetChapterCount() - 1, 0));
    m_finished = false;
    // Close has to come before Start: when a chapter is restarted, its page index must still name
    // the page that is open.
    if (m_currentChapter >= 0 && m_currentChapter < GetChapterCount())
        m_chapters[m_currentChapter]->Close();
    if (chapter >= GetChapterCount()) {
        m_currentChapter = -1;
        m_finished = true;
        return;
    }
    m_chapters[chapter]->Start();
    m_currentChapter = chapter;
}

bool CTutorial::Update()
{
    if (m_currentChapter != -1 && !m_finished && m_chapters[m_currentChapter]->Advance())
        m_finished = true;
    return m_finished;
}

bool CTutorial::IsPageDone() const
{
    if (m_currentChapter == -1)
        return true;
    const CTutorialChapter& chapter = *m_chapters[m_currentChapter];
    const int page = chapter.GetCurrentPage();
    // Past the last page the chapter's index equals its page count, so this check also protects
    // GetPage.
    if (page < 0 || page >= chapter.GetPageCount())
        return true;
    return chapter.GetPage(page).IsInteractive();
}
