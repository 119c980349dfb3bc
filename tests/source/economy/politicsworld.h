#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "morvanelib/text/textdatabase.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"
#include "source/economy/government.h"
#include "source/economy/governmentposition.h"
#include "source/economy/ideology.h"
#include "source/economy/law.h"
#include "source/economy/ministertype.h"
#include "source/economy/occupation.h"
#include "source/economy/technology.h"
#include "source/modifiers/modifiertype.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/source/common/testtexts.h"

// Releases every politics database, the null items staying.
inline void DestroyPoliticsDataBases()
{
    DestroyOccupationPolicyDataBase();
    DestroyLawDataBase();
    DestroyGovernmentDataBase();
    DestroyGovernmentPositionDataBase();
    DestroyMinisterTypeDataBase();
    DestroyIdeologyDataBase();
}

// The modifier types and the texts of a test, with the political files it
// writes; every politics database is released at the end.
class CPoliticsTest : public testing::Test
{
protected:
    explicit CPoliticsTest(const std::string& texts = std::string())
    {
        RegisterModifierTypes();
        CreateEnglishTexts(texts);
    }

    ~CPoliticsTest() override
    {
        DestroyPoliticsDataBases();
        DestroyTechnologyDataBase();
        SetTextDatabase(nullptr);
        DestroyModifierTypes();
    }

    // A reader over a file of the text; the path is kept for log lines.
    std::unique_ptr<CTokenReader> File(const std::string& name, const std::string& text)
    {
        m_path = m_directory / name;
        WriteFileBytes(m_path, text);
        return OpenDataFile(m_path.c_str());
    }

    const std::string& GetPath() const { return m_path; }

private:
    CTempDirectory m_directory;
    std::string m_path;
};
