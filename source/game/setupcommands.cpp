/*
 * Carries the host's choices in the game set-up as commands. Fields are written under a key and
 * read back by ReadField, which hands other keys to CCommand; IsValid checks the values and
 * Execute applies them. The bookmark commands act through the current idler, the reset and the
 * options through the set-up, and the date changes the game state through RunHistoryTo. Where the
 * idler or set-up is absent, the step that needs it is skipped.
 */
#include "source/game/setupcommands.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/app/kovidler.h"
#include "source/common/fieldforms.h"
#include "source/common/fieldreading.h"
#include "source/config/defines.h"
#include "source/config/gameplaysettings.h"
#include "source/config/settings.h"
#include "source/frontend/gamesetup.h"
#include "source/game/gamestate.h"
#include "source/history/historydatabase.h"
#include "source/map/maprenderingoptions.h"
#include "source/render/graphicalmap.h"

void CSelectBookmark::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    writer.WriteObject(kKeywordBookmark, m_bookmark);
}

void CSelectBookmark::ReadField(CTokenReader& reader, int key)
{
    if (key != kKeywordBookmark) {
        CCommand::ReadField(reader, key);
        return;
    }
    // Starts from a fresh bookmark, so fields missing from the block do not keep earlier values.
    m_bookmark = CBookmark();
    ReadBlockInto(reader, m_bookmark);
}

void CSelectBookmark::Execute()
{
    if (CKovIdler* idler = GetCurrentIdler())
        idler->OnBookmarkSelected(m_bookmark);
}

std::unique_ptr<CCommand> CSelectBookmark::Clone(const CString&) const
{
    // The copy keeps the fields; the name passed in is not used.
    return std::make_unique<CSelectBookmark>(*this);
}

void CClearBookmark::Execute()
{
    if (CKovIdler* idler = GetCurrentIdler())
        idler->OnBookmarkCleared();
}

std::unique_ptr<CCommand> CClearBookmark::Clone(const CString&) const
{
    return std::make_unique<CClearBookmark>(*this);
}

void CResetGame::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    writer.WriteBool(kKeywordClear, m_clear);
}

void CResetGame::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordClear)
        reader.ReadBool(m_clear);
    else
        CCommand::ReadField(reader, key);
}

void CResetGame::Execute()
{
    if (CGameSetup* setup = FindGameSetup())
        setup->OnGameReset(m_clear);
}

std::unique_ptr<CCommand> CResetGame::Clone(const CString&) const
{
    return std::make_unique<CResetGame>(*this);
}

void CSetGamePlayOptions::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    writer.WriteIntVector(kKeywordSetgameplayoptions, m_options);
}

void CSetGamePlayOptions::ReadField(CTokenReader& reader, int key)
{
    // A value that is no block adds nothing, which leaves a fresh command's list empty for IsValid
    // to refuse.
    if (key != kKeywordSetgameplayoptions)
        CCommand::ReadField(reader, key);
    else if (IsBlockValue(reader))
        reader.ReadIntVectorAppend(m_options);
}

bool CSetGamePlayOptions::IsValid()
{
    // Must come first, as the difficulty is read from element 0. The later options are not checked
    // here.
    if (m_options.GetSize() == 0)
        return false;
    const int difficulty = m_options.GetAt(0);
    return difficulty >= CGamePlaySettings::kEasiest && difficulty <= CGamePlaySettings::kHardest;
}

void CSetGamePlayOptions::Execute()
{
    // The settings change even without a set-up, which is told afterwards so that it finds the new
    // values.
    GetCurrentGameState().GetGamePlaySettings().SetOptions(m_options);
    if (CGameSetup* setup = FindGameSetup())
        setup->OnGamePlayOptionsChanged();
}

std::unique_ptr<CCommand> CSetGamePlayOptions::Clone(const CString&) const
{
    return std::make_unique<CSetGamePlayOptions>(*this);
}

void CSetHistoryDate::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    WriteDate(writer, kKeywordDate, m_date);
}

void CSetHistoryDate::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordDate)
        m_date = ReadDate(reader);
    else
        CCommand::ReadField(reader, key);
}

// A date outside the defines' start and end would run the history where no
// bookmark leads.
bool CSetHistoryDate::IsValid()
{
    const CDefines* defines = GetDefines();
    // Both ends are allowed: a date equal to the start or the end passes. Without defines the
    // range is not checked.
    if (defines != nullptr && (m_date < defines->GetStartDate() || defines->GetEndDate() < m_date))
        return false;
    return !GetHistoryDataBase().IsHandedOver();
}

void CSetHistoryDate::Execute()
{
    RunHistoryTo(m_date);
}

void RunHistoryTo(const CKovDate& date)
{
    CCurrentGameState& state = GetCurrentGameState();
    // Needs the state's old date as the starting point, so SetDate must follow; set earlier, the
    // history would run from the date to itself.
    GetHistoryDataBase().Execute(state.GetDate(), date);
    state.SetDate(date);
    state.RecomputeRelationsAndIntel();
    const CKovIdler* idler = GetCurrentIdler();
    // Without an idler or a graphical map the recolouring is skipped, but the rendering options
    // below are still set.
    if (CGraphicalMap* map = idler != nullptr ? idler->GetGraphicalMap() : nullptr) {
        map->SetPoliticalColors();
        map->ApplyMapModeColors();
    }
    CMapRenderingOptions& options = GetSettings()->GetMapRenderingOptions();
    options.SetLayerMask(CSetHistoryDate::kLayerMask);
    options.SetMapMode(CSetHistoryDate::kMapMode);
}

std::unique_ptr<CCommand> CSetHistoryDate::Clone(const CString&) const
{
    return std::make_unique<CSetHistoryDate>(*this);
}
