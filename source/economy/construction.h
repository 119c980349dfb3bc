#pragma once

#include "source/common/rawblock.h"

// Stand-ins until production comes: the items of a production queue, kept as
// their saved blocks and written under the keyword of their kind.
class CConstruction : public CRawBlock
{
public:
    virtual int GetType() const = 0;
    // Stand-in until production comes: the cost follows the owner's laws.
    void RecomputeCost() {}
};

class CBuildingConstruction : public CConstruction
{
public:
    int GetType() const override;
};

class CMilitaryConstruction : public CConstruction
{
public:
    int GetType() const override;
};

class CConvoyConstruction : public CConstruction
{
public:
    int GetType() const override;
};
