#pragma once

#include <memory>

#include "morvanelib/core/string.h"
#include "source/modifiers/modifier.h"

class CAndTrigger;
class CCountryTag;

// An entry of a political kind: a set of national modifiers known by the key
// of its block, which is also a keyword, and by its index in its database.
class CPoliticalItem : public CModifier
{
public:
    CPoliticalItem(const CString& key, int index);

    int GetKeywordId() const { return m_keywordId; }
    const CString& GetKey() const { return m_key; }
    int GetIndex() const { return m_index; }

    // The localised text of the key.
    CString GetName() const override;
    // The localised text of the key with "_desc".
    CString GetDescriptionText() const;
    // The country's own name of the item when its texts have one.
    CString GetCountryName(const CCountryTag& country) const;
    // False for the kind's null item.
    virtual bool IsValid() const { return true; }

private:
    int m_keywordId;
    CString m_key;
    int m_index;
};

// A political item that a country may adopt only while its "allow"
// condition holds for it.
class CAllowedPoliticalItem : public CPoliticalItem
{
public:
    CAllowedPoliticalItem(const CString& key, int index);
    ~CAllowedPoliticalItem() override;

    void ReadField(CTokenReader& reader, int key) override;

    // Evaluated in a scope of the country alone; true without a condition.
    bool ValidFor(const CCountryTag& country) const;
    // The condition's lines as the player sees them, worked out in a scope
    // of the country alone.
    CString DescribeAllow(const CCountryTag& country) const;

private:
    std::unique_ptr<CAndTrigger> m_allow;
};
