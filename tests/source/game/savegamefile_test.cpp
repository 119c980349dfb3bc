/*
 * Checks that a save, written to a temporary file beside the target, replaces the old one only
 * once it is complete, and that an autosave keeps the one before it as a backup. A game state that
 * throws while being written plays the failing disc. The dates in the files tell the saves apart.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "morvanelib/core/exception.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/game/gamestate.h"
#include "source/game/savegamefile.h"
#include "tests/morvanelib/io/tempdirectory.h"

namespace
{

// A game state whose save breaks off half-way, as a full disc makes it.
class CFailingGameState : public CGameState
{
public:
    void WriteFields(CTokenWriter& writer) override
    {
        CGameState::WriteFields(writer);
        // Thrown after the fields have gone to the writer, so the failure comes when output has
        // already been produced.
        throw CFileException(__LINE__, __FILE__, "Error while writing string: disc full");
    }
};

class SaveGameFileTest : public ::testing::Test
{
protected:
    void SetUp() override { InitKeywordTree(); }

    std::string Path(const std::string& name) const { return m_directory / name; }
    CString SaveFolder() const { return CString(Path("save games").c_str()); }

    CTempDirectory m_directory;
    CGameState m_state;
};

} // namespace

TEST_F(SaveGameFileTest, SaveReplacesTheFileOnlyWhenComplete)
{
    const std::string path = Path("save games/war.brel");
    WriteFileBytes(path, "previous save");

    CFailingGameState failing;
    EXPECT_THROW(WriteSaveGame(failing, CString(path.c_str())), CFileException);
    EXPECT_EQ(ReadFileBytes(path), "previous save");
    // The unfinished temporary file must be removed as well, not just kept away from the save.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    m_state.SetDate(CKovDate(CString("1939.9.1")));
    WriteSaveGame(m_state, GetSaveGamePath(SaveFolder(), "war"));
    // Searching backwards from position 0 can only match at the start, so this asks whether the
    // file begins with the date. The hour is written too: 1939.9.1 becomes 1939.9.1.0.
    EXPECT_EQ(ReadFileBytes(path).rfind("date=\"1939.9.1.0\"\r\n", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(SaveGameFileTest, AutosaveKeepsThePreviousOneAsOldAutosave)
{
    m_state.SetDate(CKovDate(CString("1940.1.1")));
    WriteAutosave(m_state, SaveFolder());
    const std::string first = ReadFileBytes(Path("save games/autosave.brel"));
    // The first autosave has nothing before it, so no backup may appear.
    EXPECT_FALSE(std::filesystem::exists(Path("save games/oldautosave.brel")));

    m_state.SetDate(CKovDate(CString("1940.2.1")));
    WriteAutosave(m_state, SaveFolder());
    EXPECT_EQ(ReadFileBytes(Path("save games/oldautosave.brel")), first);
    EXPECT_NE(ReadFileBytes(Path("save games/autosave.brel")), first);

    CFailingGameState failing;
    EXPECT_THROW(WriteAutosave(failing, SaveFolder()), CFileException);
    // The failed third autosave must move nothing: the backup is still the first and the autosave
    // still the second. Making the backup before the new file is complete would lose the first.
    EXPECT_EQ(ReadFileBytes(Path("save games/oldautosave.brel")), first);
    EXPECT_NE(ReadFileBytes(Path("save games/autosave.brel")).find("1940.2.1.0"), std::string::npos);
}

// An empty autosave (a game that ended while writing one) is still the
// previous autosave: it becomes an empty backup, not a missing one.
TEST_F(SaveGameFileTest, AnEmptyAutosaveBecomesAnEmptyBackup)
{
    WriteAutosave(m_state, SaveFolder());
    // Opening with trunc empties the file but leaves it in place.
    std::ofstream(Path("save games/autosave.brel"), std::ios::trunc | std::ios::binary).close();
    m_state.SetDate(CKovDate(CString("1940.3.1")));
    WriteAutosave(m_state, SaveFolder());
    EXPECT_EQ(ReadFileBytes(Path("save games/oldautosave.brel")), "");
    EXPECT_NE(ReadFileBytes(Path("save games/autosave.brel")).find("1940.3.1.0"), std::string::npos);
}
