#pragma once

#include "source/common/rawblock.h"
#include "source/diplomacy/diplomaticaction.h"

// Stands for a kind of diplomatic action whose behaviour comes with a later
// part of the game: it keeps its block as read, so that saves and commands
// holding one are written back alike. It is never valid, so no machine runs
// it, and it asks for no answer.
class CStandInDiplomaticAction : public CDiplomaticAction
{
public:
    explicit CStandInDiplomaticAction(int token);
    // A proposal between the two countries, dated today.
    CStandInDiplomaticAction(int token, const CCountryTag& actor, const CCountryTag& recipient);

    void Read(CTokenReader& reader) override { m_block.Read(reader); }
    void WriteFields(CTokenWriter& writer) override { m_block.WriteFields(writer); }

    void Execute() override {}
    bool IsValid() const override { return false; }
    bool IsSelectable() const override { return false; }
    int GetTypeToken() const override { return m_token; }
    std::unique_ptr<CDiplomaticAction> Clone() const override;
    int GetAIAcceptance() const override { return 0; }
    bool RequiresAnswer() const override { return false; }
    CString GetMessageKey() const override { return CString(); }

private:
    int m_token;
    CRawBlock m_block;
};
