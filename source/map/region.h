#pragma once

#include "morvanelib/core/string.h"
#include "source/map/continent.h"

// A named group of provinces that scripts address by name.
class CRegion : public CProvinceGroup
{
public:
    explicit CRegion(const CString& key);

    // The translation of the key; for an untranslated region with provinces,
    // "REGION_NAME" after its first province.
    virtual CString GetName() const;
    // The ids, each followed by a space, after a space.
    void WriteFields(CTokenWriter& writer) override;

    const CString& GetKey() const { return m_key; }

private:
    CString m_key;
    CString m_displayName;
};

struct CRegionKey
{
    const CString& operator()(const CRegion& region) const { return region.GetKey(); }
};
