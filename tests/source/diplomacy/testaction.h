#pragma once

#include <memory>

#include "morvanelib/tokens/keywordids.h"
#include "source/diplomacy/diplomaticaction.h"

// A proposal of the tests: it counts its runs, asks for an answer while its
// value flag is set and is valid while the test says so. It travels under
// the keyword of a pact, or another the test gives, which no command reader
// turns into it.
class CTestAction : public CDiplomaticAction
{
public:
    CTestAction(const CCountryTag& actor, const CCountryTag& recipient, const CKovDate& date = CKovDate(),
                EType type = PROPOSE, bool value = true)
        : CDiplomaticAction(actor, recipient, date, type, value)
    {
    }

    void Execute() override { ++executed; }
    bool IsValid() const override { return valid; }
    int GetTypeToken() const override { return token; }
    std::unique_ptr<CDiplomaticAction> Clone() const override { return std::make_unique<CTestAction>(*this); }
    int GetAIAcceptance() const override { return score; }
    bool RequiresAnswer() const override { return GetValue(); }
    CString GetMessageKey() const override { return "NAP"; }

    int executed = 0;
    bool valid = true;
    int score = 0;
    int token = kKeywordNap;
};
