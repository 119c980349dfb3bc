#include "source/history/historydatabase.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/processholder.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"
#include "source/config/directorysettings.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/game/kovdate.h"
#include "source/map/building.h"
#include "source/map/province.h"

namespace
{

CProcessHolder<CHistoryDataBase> g_historyDataBase;

void LogUnknownCommand(CTokenReader& reader, const char* owner)
{
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Unknown History Command ==>'" << reader.GetKey().text << "'<==  for "
                                              << owner << reader.GetFileName() << "\n";
    reader.SkipValue();
}

// A tag of a history value; "XXX" is no country and taken without a message.
CCountryTag ReadHistoryTag(CTokenReader& reader, const char* what, const CProvince& province)
{
    CString letters;
    reader.ReadString(letters);
    const CCountryTag tag = LookupCountryTag(letters);
    if (tag.IsNull() && !(letters == "XXX"))
        CLogStream(__FILE__, __LINE__, LOG_ERROR)
            << "Unknown countrytag " << letters << " for " << what << " in " << province.GetName() << "\n";
    return tag;
}

// Dated blocks are passed over: the start needs only the undated entries.
bool IsDatedBlock(CTokenReader& reader)
{
    if (reader.GetKey().GetInt() == 0)
        return false;
    reader.SkipValue();
    return true;
}

// Applies the undated entries of a province file to the province.
class CProvinceStart : public CPersistent
{
public:
    explicit CProvinceStart(CProvince& province) : m_province(province) {}

    void ReadField(CTokenReader& reader, int key) override
    {
        if (IsDatedBlock(reader))
            return;
        switch (key) {
        case kKeywordOwner:
            m_province.TransferTo(ReadHistoryTag(reader, "owner-change", m_province), CKovDate(), false, false);
            return;
        case kKeywordController:
            m_province.SetController(ReadHistoryTag(reader, "control-change", m_province), CKovDate(), false, false);
            return;
        case kKeywordAddCore:
            m_province.AddCore(ReadHistoryTag(reader, "add-core", m_province), false);
            return;
        default:
            break;
        }
        const CBuilding* building = GetBuildingDataBase().GetBuildingByName(reader.GetKey().text);
        if (!building) {
            LogUnknownCommand(reader, "province: ");
            return;
        }
        CFixedPoint level;
        reader.ReadFixedPoint(level);
        m_province.SetBuildingLevel(building, level, false);
    }

private:
    CProvince& m_province;
};

// Applies the undated capital of a country file.
class CCountryStart : public CPersistent
{
public:
    explicit CCountryStart(CCountry& country) : m_country(country) {}

    void ReadField(CTokenReader& reader, int key) override
    {
        if (IsDatedBlock(reader))
            return;
        if (key != kKeywordCapital) {
            LogUnknownCommand(reader, "Country");
            return;
        }
        int capital = 0;
        reader.ReadInt(capital);
        m_country.SetCapital(capital);
        m_country.SetActingCapitalId(capital);
    }

private:
    CCountry& m_country;
};

CString FileNameOf(const CString& path)
{
    return path.Mid(path.ReverseFind('/', -1) + 1, path.GetLength());
}

// The province files in province order, those of one province by name.
std::vector<std::pair<int, CString>> ProvinceFiles(const CGameState& state)
{
    std::vector<std::pair<int, CString>> files;
    const CList<CString> paths = GetDirectorySettings()->ListFiles(kFolderHistory, "provinces", ".txt");
    for (const auto* node = paths.GetHead(); node; node = node->next) {
        const int id = FileNameOf(node->value).ToInt();
        if (id >= 1 && id < state.GetNumProvinces() && state.GetProvince(id))
            files.emplace_back(id, node->value);
    }
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    });
    return files;
}

void ApplyProvinceFiles(const CGameState& state)
{
    for (const auto& [id, path] : ProvinceFiles(state)) {
        CProvinceStart start(*state.GetProvince(id));
        start.Read(*OpenDataFile(path));
    }
}

void ApplyCountryFiles()
{
    const CList<CString> paths = GetDirectorySettings()->ListFiles(kFolderHistory, "countries", ".txt");
    for (const auto* node = paths.GetHead(); node; node = node->next) {
        CCountry* country = CountryOf(LookupCountryTag(FileNameOf(node->value)));
        if (!country) {
            CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Unknown history file in country database - " << node->value
                                                      << "\n";
            continue;
        }
        CCountryStart start(*country);
        start.Read(*OpenDataFile(node->value));
    }
}

} // namespace

void CHistoryDataBase::Execute(const CKovDate& from, const CKovDate& to)
{
    const CKovDate undated;
    if (!(from < undated) || to < undated)
        return;
    ApplyProvinceFiles(GetCurrentGameState());
    ApplyCountryFiles();
}

CHistoryDataBase& GetHistoryDataBase()
{
    return g_historyDataBase.Get();
}

void DestroyHistoryDataBase()
{
    g_historyDataBase.Release();
}
