#include "source/frontend/quickstart.h"

#include <cstdlib>
#include <ctime>
#include <vector>

#include "morvanelib/io/safepath.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/net/session.h"
#include "source/app/bookmarklist.h"
#include "source/app/ingameidler.h"
#include "source/app/kovapplication.h"
#include "source/country/countrytag.h"
#include "source/game/controlcommands.h"
#include "source/game/gamestate.h"
#include "source/game/playercommands.h"
#include "source/game/savegamefile.h"
#include "source/history/bookmark.h"

namespace
{

void LogFailure(const CString& text)
{
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Quick start: " << text << "\n";
}

// The word after the switch, if it has one that is not another switch.
bool TakeValue(const std::vector<CString>& words, size_t index, CString& value)
{
    if (index + 1 >= words.size() || words[index + 1].IsEmpty() || words[index + 1].GetAt(0) == '-')
        return false;
    value = words[index + 1];
    return true;
}

CCountryTag FirstBookmarkCountry()
{
    for (auto* node = CBookmarkList::GetInstance().GetBookmarks().GetHead(); node != nullptr; node = node->next) {
        if (!node->value.GetCountries().IsEmpty())
            return node->value.GetCountries().GetHead()->value;
    }
    return CCountryTag();
}

// The country named, or the save's player country, or the bookmark's.
CCountryTag ChooseCountry(const CQuickStart& options, const CCurrentGameState& state)
{
    if (!options.country.IsEmpty())
        return LookupCountryTag(options.country);
    if (!options.load.IsEmpty() && !state.GetPlayerCountry().IsNull())
        return state.GetPlayerCountry();
    return FirstBookmarkCountry();
}

} // namespace

CQuickStart ParseQuickStart(const CString& commandLine)
{
    CQuickStart options;
    const std::vector<CString> words = commandLine.Split(' ');
    for (size_t index = 0; index < words.size(); ++index) {
        CString value;
        if (words[index] == "-start") {
            options.requested = true;
            if (TakeValue(words, index, value))
                options.country = value;
        } else if (words[index] == "-seed" && TakeValue(words, index, value)) {
            options.seeded = true;
            options.seed = std::atoi(value.GetCharPtr());
        } else if (words[index] == "-load" && TakeValue(words, index, value)) {
            options.requested = true;
            options.load = value;
        }
    }
    return options;
}

bool PrepareQuickStart(CKovApplication& application, const CQuickStart& options)
{
    CCurrentGameState& state = GetCurrentGameState();
    CSession* session = application.GetSession();
    if (session == nullptr)
        return false;
    if (!options.load.IsEmpty()) {
        // The name becomes part of a path: one that would leave the folder
        // is refused.
        if (!IsPlainName(options.load)) {
            LogFailure("refused the save name " + options.load);
            return false;
        }
        if (!state.LoadSaveFile(GetSaveGamePath(kSaveGameFolder, options.load))) {
            LogFailure("could not load the saved game " + options.load);
            return false;
        }
    }
    const CCountryTag country = ChooseCountry(options, state);
    if (country.IsNull() || country.GetCountry() == nullptr) {
        LogFailure("no country " + options.country);
        return false;
    }
    const int machineId = session->GetMachineId();
    if (state.FindPlayer(machineId).machineId == -1)
        session->PostCommand(new CAddPlayer("Player", machineId, true));
    session->PostCommand(new CSetCountryControllerCommand(country, CCountryTag(), machineId));
    if (!state.IsLoadedFromSave()) {
        const int seed = options.seeded ? options.seed : static_cast<int>(std::time(nullptr));
        session->PostCommand(new CSetRandomSeed(seed, 0));
    }
    session->Update();
    return true;
}

bool RunQuickStart(CKovApplication& application, const CQuickStart& options)
{
    if (!PrepareQuickStart(application, options))
        return false;
    application.SetIdler(new CInGameIdler(application, false));
    return true;
}
