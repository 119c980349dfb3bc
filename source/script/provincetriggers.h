#pragma once

#include "source/script/valuetriggers.h"

class CProvince;

// One keyword whose value names a province, or is compared with the
// scope's province id.
struct CProvinceIdKeyword
{
    const char* className;
    bool (*test)(const CEventScope& scope, int province);
    const char* key;
    const char* negatedKey;
    // The value must name a province of the list.
    bool namesProvince;
};

// A test of a province named by the value: "owns", "controls",
// "province_id", "capital". An id outside the province list is logged at
// read and the test is false.
class CProvinceIdTrigger : public CIntTrigger
{
public:
    explicit CProvinceIdTrigger(const CProvinceIdKeyword& keyword) : m_keyword(keyword) {}

    void ReadValue(CTokenReader& reader) override;
    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    const char* GetClassName() const override { return m_keyword.className; }

private:
    const CProvinceIdKeyword& m_keyword;
};

// "owns": the AI country that should own the province aims to conquer it.
class COwnsTrigger final : public CProvinceIdTrigger
{
public:
    COwnsTrigger();
    void AddAIGoals(CAIStrategy* strategy, CEventScope& scope, bool negated, int weight) override;
};

// "owned_by": the owner of the scope's province is the country of the
// value; THIS is the THIS scope's country, else its province's owner.
class COwnedByTrigger final : public CTagTrigger
{
public:
    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    void AddAIGoals(CAIStrategy* strategy, CEventScope& scope, bool negated, int weight) override;
    const char* GetClassName() const override { return "COwnedByTrigger"; }
};

// "controlled_by": the controller of the scope's province is the country
// of the value, or, for "owner", its owner.
class CControlledByTrigger final : public CTagTrigger
{
public:
    void HandleValue(const CToken& value) override;
    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    const char* GetClassName() const override { return "CControlledByTrigger"; }

private:
    bool m_owner = false;
};

// "is_core": a country has a core on a province. The value names one of
// them: a province id, the other the scope's; a tag, "this", "from" or
// "REB", the other the scope's province; anything else, including "0",
// tests the scope's own country on the scope's province.
class CIsCoreTrigger final : public CIntTrigger
{
public:
    void HandleValue(const CToken& value) override;
    void ReadValue(CTokenReader& reader) override;
    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    const char* GetClassName() const override { return "CIsCoreTrigger"; }

private:
    // The country tested; "REB" names the country the scope's rebel faction
    // frees or hands the province to, none without a faction.
    CCountryTag GetCountry(const CEventScope& scope, const CProvince* province) const;
    const CProvince* GetProvince(const CEventScope& scope) const;

    bool m_rebel = false;
    CCountryTag m_tag;
};

// "num_of_cities": the scope's own country owns at least as many provinces
// as the value, or as THIS or FROM country.
class CNumOfCitiesTrigger final : public CIntTrigger
{
public:
    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    const char* GetClassName() const override { return "CNumOfCitiesTrigger"; }

private:
    int GetReferenceCount(const CEventScope& scope) const;
};

// Where a state's line names the scope's province: nowhere, before the
// key's text (directly or after a space), or after it.
enum class CProvinceNamePlace
{
    kNowhere,
    kBefore,
    kBeforeSpaced,
    kAfter,
};

// One yes/no keyword of the scope's province; a scope without a province
// fails.
struct CProvinceStateKeyword
{
    const char* className;
    bool (*read)(const CEventScope& scope, const CProvince& province);
    // The key of a line showing the state holds, and the one showing it
    // does not.
    const char* key;
    const char* notKey;
    // Where the line names the province.
    CProvinceNamePlace namePlace;
};

// The state of the scope's province equals the value: "is_capital",
// "empty", "has_empty_adjacent_province", "port", "is_blockaded".
class CProvinceStateTrigger final : public CBoolTrigger
{
public:
    explicit CProvinceStateTrigger(const CProvinceStateKeyword& keyword) : m_keyword(keyword) {}

    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    const char* GetClassName() const override { return m_keyword.className; }

private:
    const CProvinceStateKeyword& m_keyword;
};

// "remove_fow": the owner of the scope's province, or without a province
// the scope's own country, has lifted its fog of war for THIS country
// exactly when the value is yes.
class CFoWRemovedTrigger final : public CBoolTrigger
{
public:
    bool IsTrue(CEventScope& scope) override;
    CString GetDescription(CEventScope& scope, bool negated, int indent) override;
    const char* GetClassName() const override { return "CFoWRemovedTrigger"; }
};

// The trigger of the class name, or none when no province id, state or
// port count keyword makes that class.
CTrigger* MakeProvinceTrigger(const char* className);
