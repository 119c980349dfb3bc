#pragma once

#include "morvanelib/string.h"

class CTechnology;

// A kind of practical experience that research and buildings add to.
class CTechnologyCategory
{
public:
    virtual ~CTechnologyCategory() = default;
};

// So far without technology data: no category is known by name.
class CTechnologyDataBase
{
public:
    CTechnologyCategory* GetCategoryByName(const CString& name) const;
};

CTechnologyDataBase& GetTechnologyDataBase();
// The category "nocategory".
const CTechnologyCategory* GetNullTechnologyCategory();
