#pragma once

#include "morvanelib/core/fixedpoint.h"
#include "source/diplomacy/diplomaticaction.h"

class CCountry;
class CSubUnitDefinition;

// The actor buys from the recipient a licence to build the recipient's
// design of a sub-unit type (value flag set), or sells it one (flag clear,
// which changes nothing). The buyer's production gets parallel runs of
// serial units at its capital, and it pays the price once.
class CLicenceTechnologyAction : public CDiplomaticAction
{
public:
    // The most runs of either kind that one licence orders.
    static constexpr int kMaxRuns = 99;

    CLicenceTechnologyAction(const CCountryTag& actor, const CCountryTag& recipient, const CKovDate& date);
    // Dated today.
    CLicenceTechnologyAction(const CCountryTag& actor, const CCountryTag& recipient);

    // The base keys, then "definition", "serial", "parallel" and "money".
    void WriteFields(CTokenWriter& writer) override;
    // A type the database does not know reads as none.
    void ReadField(CTokenReader& reader, int key) override;

    void Execute() override;
    // No war between the two, and terms that can be built and paid: a known
    // type, runs within the construction bounds and no negative price.
    bool IsValid() const override;
    bool IsSelectable() const override;
    CString GetRequirementText() const override;
    int GetTypeToken() const override;
    std::unique_ptr<CDiplomaticAction> Clone() const override;
    int GetAIAcceptance() const override;
    bool RequiresAnswer() const override { return true; }
    // An answer carries the terms that the open proposal carried.
    bool IsAnswerAwaited() const override;
    CString GetMessageKey() const override { return GetValue() ? "BUYLICENCE" : "SELLLICENCE"; }
    // An open proposal, declined two months after its date or once invalid.
    void ShowProposal(CKovIdler& idler) const override;

    const CSubUnitDefinition* GetSubunit() const { return m_definition; }
    void SetSubunit(const CSubUnitDefinition* definition) { m_definition = definition; }
    int GetSerial() const { return m_serial; }
    void SetSerial(int serial) { m_serial = serial; }
    int GetParalell() const { return m_parallel; }
    void SetParallel(int parallel) { m_parallel = parallel; }
    CFixedPoint GetMoney() const { return m_money; }
    void SetMoney(CFixedPoint money) { m_money = money; }

    // NAME and NUM of the messages: the recipient's current model of the
    // type, or the type's name, and the units ordered in all.
    CString GetDesignName() const;
    int GetUnitCount() const { return m_serial * m_parallel; }

private:
    bool AreTermsSound() const;
    CString GetTerms() const;
    void Buy();
    void ShowAnswer(bool accepted) const;

    const CSubUnitDefinition* m_definition = nullptr;
    int m_serial = 0;
    int m_parallel = 0;
    CFixedPoint m_money;
};

// The seller's current model of the type as a yellow "(model)" line, marked
// "+*" when the wing model differs from the current one; the type's name
// when the seller has no model of it.
CString GetLicenceDesignName(const CCountry* seller, const CSubUnitDefinition& type);
