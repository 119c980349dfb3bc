/*
 * Fills each country's historical model lists from text files. A file's name picks the country,
 * each key in it picks the unit type and model number, and the block behind the key is read into
 * that model. Bad entries are logged and passed over, so one mistake does not stop the rest of the
 * file. The country and sub-unit databases must be filled first, since tags and types are looked
 * up in them.
 */
#include "source/units/unitmodelfiles.h"

#include <memory>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"
#include "source/config/directorysettings.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/units/historicalmodel.h"
#include "source/units/historicalmodellist.h"
#include "source/units/subunitdatabase.h"

namespace {

void LogModelError(const CString& problem, const CString& path, const CString& detail)
{
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << problem << " in model file " << path << " : " << detail << "\n";
}

// The model that an entry "<type>.<number>" names: the existing one, or a new
// one when the number is the next; null, logged, for any other key.
CHistoricalModel* ModelOfEntry(CCountry& country, const CString& key, const CString& path)
{
    const std::vector<CString> parts = key.Split('.');
    if (parts.size() != 2) {
        LogModelError("broken statement", path, key);
        return nullptr;
    }
    const CSubUnitDefinition* type = GetSubUnitDataBase().GetSubUnit(parts[0]);
    if (!type) {
        LogModelError("unknown unit type", path, parts[0]);
        return nullptr;
    }
    CHistoricalModelList& models = country.GetSubUnitModels(type->GetIndex());
    const int number = parts[1].ToInt();
    if (CHistoricalModel* model = models.GetByIndex(number))
        return model;
    // New models may only be appended, which keeps the numbers free of gaps: with GetCount() at 3,
    // a new 3 is added while a 5 is logged and refused.
    if (number != models.GetCount()) {
        LogModelError("error in model order", path,
                      parts[0] + parts[1] + " != " + CString::FromInt(models.GetCount()));
        return nullptr;
    }
    return models.AddModel();
}

void LoadModelFile(CCountry& country, const CString& path)
{
    const std::unique_ptr<CTokenReader> reader = OpenDataFile(path);
    while (NextBlockEntry(*reader)) {
        CHistoricalModel* model = ModelOfEntry(country, CString(reader->GetKey().text), path);
        if (!model) {
            // The refused entry's value must still be consumed, or the reader would not stand at
            // the next key.
            reader->SkipValue();
            continue;
        }
        // An entry for an existing model replaces its levels instead of mixing with those read
        // earlier.
        model->ClearLevels();
        reader->ReadObject(model);
    }
}

CCountry* CountryOfFile(const CString& path)
{
    // Takes what follows the last slash; its first three letters, in upper case, are the tag. With
    // an unknown tag the file is skipped without a log entry.
    CString name = path.Mid(path.ReverseFind('/', path.GetLength()) + 1, path.GetLength());
    name.ToUpperAscii();
    const CCountryTag tag = LookupCountryTag(name.Mid(0, 3));
    return tag.IsNull() ? nullptr : tag.GetCountry();
}

} // namespace

void LoadUnitModels()
{
    const CList<CString> paths = GetDirectorySettings()->ListFilesBaseFirst(kFolderUnits, "models", ".txt");
    for (const auto* node = paths.GetHead(); node; node = node->next) {
        if (CCountry* country = CountryOfFile(node->value))
            LoadModelFile(*country, node->value);
    }
    const CCountryDataBase& countries = GetCountryDataBase();
    for (int index = 1; index < countries.GetCount(); ++index) {
        const CCountry& country = *countries.GetCountry(index);
        // Checked after the last file, because a later file can still add to or replace a model.
        for (int type = 0; type < GetSubUnitDataBase().GetCount(); ++type)
            country.GetSubUnitModels(type).Verify();
    }
}
