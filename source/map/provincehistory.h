#pragma once

#include "morvanelib/core/fixedpoint.h"
#include "source/country/countrytag.h"
#include "source/history/history.h"

class CProvince;

// The history of one province: what play records of it, written into save
// games. So far the entries the province records itself.
class CProvinceHistory : public CHistoryContainer
{
public:
    explicit CProvinceHistory(CProvince* province) : m_province(province) {}

    // Unknown keys and tags are logged and skipped.
    void ParseCommand(const CKovDate& date, CTokenReader& reader, int key) override;

private:
    // The tag of a value; a tag that names no country is logged.
    CCountryTag ParseTag(CTokenReader& reader, const char* what) const;

    CProvince* m_province;
};

class CProvinceHistoryEntry : public CHistoryEntry
{
public:
    explicit CProvinceHistoryEntry(CProvince* province) : m_province(province) {}

    CProvince* GetProvince() const { return m_province; }

private:
    CProvince* m_province;
};

// A change of one fixed-point value of the province, written under its key.
template <int kKey>
class CProvinceValueChange : public CProvinceHistoryEntry
{
public:
    using CProvinceHistoryEntry::CProvinceHistoryEntry;

    int GetToken() const override { return kKey; }
    CFixedPoint GetNewValue() const { return m_newValue; }
    void SetNewValue(CFixedPoint value) { m_newValue = value; }
    void WriteFields(CTokenWriter& writer) override;

private:
    CFixedPoint m_newValue;
};

// A change that names a country, written as its letters.
template <int kKey>
class CProvinceTagChange : public CProvinceHistoryEntry
{
public:
    using CProvinceHistoryEntry::CProvinceHistoryEntry;

    int GetToken() const override { return kKey; }
    const CCountryTag& GetNewValue() const { return m_newValue; }
    void SetNewValue(const CCountryTag& tag) { m_newValue = tag; }
    void WriteFields(CTokenWriter& writer) override;

private:
    CCountryTag m_newValue;
};

// The keys of the province's history entries.
enum EProvinceHistoryKey : int
{
    kHistoryManpower = 431,
    kHistoryOwner = 433,
    kHistoryController = 434,
    kHistoryAddCore = 456,
    kHistoryRemoveCore = 457,
    kHistoryRevoltRisk = 461,
    kHistoryLeadership = 1124,
};

using CManpowerChange = CProvinceValueChange<kHistoryManpower>;
using CLeadershipChange = CProvinceValueChange<kHistoryLeadership>;
using CRevoltRiskChange = CProvinceValueChange<kHistoryRevoltRisk>;
using COwnerChange = CProvinceTagChange<kHistoryOwner>;
using CControllerChange = CProvinceTagChange<kHistoryController>;
using CAddCoreChange = CProvinceTagChange<kHistoryAddCore>;
using CRemoveCoreChange = CProvinceTagChange<kHistoryRemoveCore>;
