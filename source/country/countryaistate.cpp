// The country's AI state in its save: written from the running AI, held
// from the read until the AI starts.

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/ai/aisavedstate.h"
#include "source/ai/kovai.h"
#include "source/common/fieldreading.h"
#include "source/country/country.h"
#include "source/game/savegamefile.h"

// A game loaded and not yet started saves the state as it was read.
void CCountry::WriteAIState(CTokenWriter& writer) const
{
    if (!RunsTheAI())
        return;
    if (m_aiObject == nullptr) {
        if (m_savedAI != nullptr)
            writer.WriteObject(kKeywordAiMinisters, *m_savedAI);
        return;
    }
    if (!m_aiObject->HasStateToSave())
        return;
    CSavedAIState saved(m_tag);
    m_aiObject->SaveState(saved);
    writer.WriteObject(kKeywordAiMinisters, saved);
}

bool CCountry::ReadAIState(CTokenReader& reader)
{
    if (reader.GetKey().type != kKeywordAiMinisters)
        return false;
    auto saved = std::make_unique<CSavedAIState>(m_tag);
    if (ReadBlockInto(reader, *saved))
        m_savedAI = std::move(saved);
    return true;
}

std::unique_ptr<CSavedAIState> CCountry::TakeSavedAIState()
{
    return std::move(m_savedAI);
}
