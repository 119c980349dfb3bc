#pragma once

#include <array>

#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"

enum ERuleType : int
{
    kRuleNone,
    kRuleLimitedWar,
    kRuleAllianceGuarantee,
    kRuleFreeResourceGifts,
    kRuleTypeCount
};

// One switch that an alliance faction may grant to its members.
class CRuleDefinition
{
public:
    CRuleDefinition(const char* displayKey, int keywordToken, int index, bool positiveIsGood);
    virtual ~CRuleDefinition() = default;

    virtual bool IsValid() const { return true; }

    const CString& GetDisplayKey() const { return m_displayKey; }
    int GetKeywordToken() const { return m_keywordToken; }
    int GetIndex() const { return m_index; }
    bool IsPositiveGood() const { return m_positiveIsGood; }

    CString GetLocalisedName() const;
    // The coloured, localised yes or no of a switch.
    CString GetStateText(bool on) const;

private:
    CString m_displayKey;
    int m_keywordToken;
    int m_index;
    bool m_positiveIsGood;
};

class CNullRule : public CRuleDefinition
{
public:
    CNullRule();
    bool IsValid() const override { return false; }
};

// Builds the registry once; later calls change nothing.
void RegisterRules();
void DestroyRules();
const CRuleDefinition* GetNullRule();

// A set of the four switches. A country's set is rebuilt by Clear and
// merging its faction's set, which it then lists as its source.
class CRule : public CPersistent
{
public:
    CRule();
    CRule(const CRule&) = delete;
    CRule& operator=(const CRule&) = delete;

    void ReadField(CTokenReader& reader, int key) override;

    virtual CString GetName() const;
    virtual CString GetDescription() const;
    CString GetValueText(int index) const;
    CString GetValueBreakdown(int index) const;

    // All off and no sources; the sources themselves stay.
    void Clear();
    void Merge(CRule* other);
    // False for an index that names no switch.
    bool GetValue(int index) const;
    int GetIcon() const { return m_icon; }

private:
    struct CSwitch
    {
        bool value;
        const CRuleDefinition* definition;
    };

    CList<CRule*> m_sources;
    std::array<CSwitch, kRuleTypeCount> m_switches;
    int m_icon = 0;
};
