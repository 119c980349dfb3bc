#pragma once

#include <memory>
#include <string>
#include <vector>

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/fieldreading.h"
#include "source/script/trigger.h"

// One case of a fixture of conditions: "scope" names the scope's country,
// "province" its province, "condition" the block and "holds" whether it
// holds there.
struct CConditionCase : public CPersistent
{
    void ReadField(CTokenReader& reader, int) override
    {
        const std::string key = reader.GetKey().text;
        if (key == "condition")
            ReadBlockInto(reader, *condition);
        else if (key == "scope")
            scope = reader.GetValue().text;
        else if (key == "province")
            province = reader.GetValue().GetInt();
        else if (key == "holds")
            holds = reader.GetValue().IsType(kKeywordYes);
        else
            reader.SkipValue();
    }

    std::string scope;
    int province = 0;
    bool holds = false;
    std::shared_ptr<CAndTrigger> condition = std::make_shared<CAndTrigger>();
    int line = 0;
};

// Every "case" block of a fixture, with the line it starts on.
struct CConditionCases : public CPersistent
{
    void ReadField(CTokenReader& reader, int) override
    {
        CConditionCase entry;
        entry.line = reader.GetLineNumber();
        ReadBlockInto(reader, entry);
        cases.push_back(entry);
    }

    std::vector<CConditionCase> cases;
};
