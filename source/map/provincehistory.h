#pragma once

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/country/countrytag.h"
#include "source/history/history.h"

class CBuilding;
class CProvince;
class CRebelType;

// The history of one province: the scenario's, held by the history
// database, or what play records of it, written into save games.
class CProvinceHistory : public CHistoryContainer
{
public:
    explicit CProvinceHistory(CProvince* province) : m_province(province) {}

    CProvince* GetProvince() const { return m_province; }
    bool KeepsEntryDates() const override { return true; }
    // Unknown keys and tags are logged and skipped.
    void ParseCommand(const CKovDate& date, CTokenReader& reader, int key) override;

private:
    // The tag of a value; a tag that names no country is logged with the
    // texts around its letters, "XXX" quietly means none.
    CCountryTag ParseTag(CTokenReader& reader, const char* before, const char* after) const;
    void ParseGoods(const CKovDate& date, CTokenReader& reader, int good);
    // A building type's key; false when the key names none.
    bool ParseBuilding(const CKovDate& date, CTokenReader& reader);
    void ParseRevolt(const CKovDate& date, CTokenReader& reader);

    CProvince* m_province;
};

class CProvinceHistoryEntry : public CHistoryEntry
{
public:
    explicit CProvinceHistoryEntry(CProvince* province) : m_province(province) {}

    CProvince* GetProvince() const { return m_province; }
    int GetToken() const override { return kKeywordProvince; }

private:
    CProvince* m_province;
};

// The clamped values of manpower, leadership and revolt risk. Forward
// remembers the whole units the province held.
template <int kKey>
class CProvinceValueChange : public CProvinceHistoryEntry
{
public:
    using CProvinceHistoryEntry::CProvinceHistoryEntry;

    int GetToken() const override { return kKey; }
    CFixedPoint GetNewValue() const { return m_newValue; }
    void SetNewValue(CFixedPoint value) { m_newValue = value; }
    void Execute(bool forward) override;
    void WriteFields(CTokenWriter& writer) override;

private:
    CFixedPoint m_newValue;
    CFixedPoint m_remembered;
};

using CManpowerChange = CProvinceValueChange<kKeywordManpower>;
using CLeadershipChange = CProvinceValueChange<kKeywordLeadership>;
using CRevoltRiskChange = CProvinceValueChange<kKeywordRevoltRisk>;

// Victory points: the integer part of the value.
class CPointsChange : public CProvinceHistoryEntry
{
public:
    using CProvinceHistoryEntry::CProvinceHistoryEntry;

    int GetToken() const override { return kKeywordPoints; }
    void SetNewValue(CFixedPoint value) { m_newValue = value; }
    void Execute(bool forward) override;
    void WriteFields(CTokenWriter& writer) override;

private:
    CFixedPoint m_newValue;
    CFixedPoint m_remembered;
};

// A change that names a country, written as its letters.
class CProvinceTagChange : public CProvinceHistoryEntry
{
public:
    using CProvinceHistoryEntry::CProvinceHistoryEntry;

    const CCountryTag& GetNewValue() const { return m_newValue; }
    void SetNewValue(const CCountryTag& tag) { m_newValue = tag; }
    void WriteFields(CTokenWriter& writer) override;

protected:
    CCountryTag m_newValue;
    CCountryTag m_remembered;
};

// Owner and controller at once; backward the remembered owner takes both.
class COwnerChange : public CProvinceTagChange
{
public:
    using CProvinceTagChange::CProvinceTagChange;

    int GetToken() const override { return kKeywordOwner; }
    void Execute(bool forward) override;
};

class CControllerChange : public CProvinceTagChange
{
public:
    using CProvinceTagChange::CProvinceTagChange;

    int GetToken() const override { return kKeywordController; }
    void Execute(bool forward) override;
};

// Backward removes the core, even one the province had before.
class CAddCoreChange : public CProvinceTagChange
{
public:
    using CProvinceTagChange::CProvinceTagChange;

    int GetToken() const override { return kKeywordAddCore; }
    void Execute(bool forward) override;
};

class CRemoveCoreChange : public CProvinceTagChange
{
public:
    using CProvinceTagChange::CProvinceTagChange;

    int GetToken() const override { return kKeywordRemoveCore; }
    void Execute(bool forward) override;
};

// The production of one good (0 "supplies" to 6 "rare_materials"), current
// and maximum alike.
class CProvinceDataChange : public CProvinceHistoryEntry
{
public:
    CProvinceDataChange(CProvince* province, int good) : CProvinceHistoryEntry(province), m_good(good) {}

    int GetToken() const override;
    void SetNewValue(CFixedPoint value) { m_newValue = value; }
    void Execute(bool forward) override;
    void WriteFields(CTokenWriter& writer) override;

private:
    int m_good;
    CFixedPoint m_newValue;
    CFixedPoint m_remembered;
};

// A building's size and level alike, written under the building's key.
class CBuildingChange : public CProvinceHistoryEntry
{
public:
    CBuildingChange(CProvince* province, const CBuilding* building)
        : CProvinceHistoryEntry(province), m_building(building)
    {
    }

    void SetNewValue(CFixedPoint value) { m_newValue = value; }
    void Execute(bool forward) override;
    void WriteFields(CTokenWriter& writer) override;

private:
    CFixedPoint m_remembered;
    CFixedPoint m_newValue;
    const CBuilding* m_building;
};

// The revolt the province starts with: only its type and size act on the
// province, its name and leader are kept for writing. Without a type it
// clears the revolt and writes nothing.
class CRevoltChange : public CProvinceHistoryEntry
{
public:
    using CProvinceHistoryEntry::CProvinceHistoryEntry;

    // The "revolt" block: "type" (a rebel type's name), "name", "leader"
    // and "size".
    struct CRevolt : public CPersistent
    {
        void ReadField(CTokenReader& reader, int key) override;
        void WriteFields(CTokenWriter& writer) override;

        const CRebelType* type = nullptr;
        int size = 0;
        CString name;
        CString leader;
    };

    CRevolt& GetRevolt() { return m_revolt; }
    int GetToken() const override { return kKeywordRevolt; }
    void Execute(bool forward) override;
    void WriteFields(CTokenWriter& writer) override;

private:
    CRevolt m_revolt;
    // What the province held: the type's keyword id and the size.
    int m_rememberedType = 0;
    int m_rememberedSize = 0;
};
