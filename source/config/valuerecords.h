#pragma once

#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"
#include "source/country/countrytag.h"

// Small records that pair a province, a text or a country with a number,
// kept in lists by their owners and saved inside the owners' blocks. Keys
// they do not know are passed over without a report.

class CProvinceValue : public CPersistent
{
public:
    CProvinceValue() = default;
    CProvinceValue(int id, int value) : m_id(id), m_value(value) {}

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    int GetId() const { return m_id; }
    int GetValue() const { return m_value; }
    void SetValue(int value) { m_value = value; }

private:
    int m_id = 0;
    int m_value = 0;
};

class CProvinceFloat : public CPersistent
{
public:
    CProvinceFloat() = default;
    CProvinceFloat(int id, float value) : m_id(id), m_value(value) {}

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    int GetId() const { return m_id; }
    float GetValue() const { return m_value; }
    void SetValue(float value) { m_value = value; }

private:
    int m_id = 0;
    float m_value = 0.0f;
};

class CStringIntInt : public CPersistent
{
public:
    CStringIntInt() = default;
    CStringIntInt(int id, const CString& key, int value) : m_id(id), m_key(key), m_value(value) {}

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    int GetId() const { return m_id; }
    const CString& GetKey() const { return m_key; }
    int GetValue() const { return m_value; }
    void SetValue(int value) { m_value = value; }

private:
    int m_id = 0;
    CString m_key;
    int m_value = 0;
};

// An unknown tag reads as the null tag "---".
class CCountryValue : public CPersistent
{
public:
    CCountryValue() = default;
    CCountryValue(const CCountryTag& tag, int value) : m_tag(tag), m_value(value) {}

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    const CCountryTag& GetTag() const { return m_tag; }
    int GetValue() const { return m_value; }
    void SetValue(int value) { m_value = value; }

private:
    CCountryTag m_tag;
    int m_value = 0;
};
