#pragma once

#include <memory>

#include "source/economy/politicalitem.h"
#include "source/economy/politicsdatabase.h"

class CTokenReader;

// A post of a cabinet, such as the head of state, with the modifiers of the
// post itself.
class CGovernmentPosition : public CPoliticalItem
{
public:
    using CPoliticalItem::CPoliticalItem;

    void ReadField(CTokenReader& reader, int key) override;

    // Whether the politics view offers to replace its minister.
    bool IsChangeable() const { return m_changeable; }

private:
    bool m_changeable = true;
};

class CNullGovernmentPosition : public CGovernmentPosition
{
public:
    CNullGovernmentPosition() : CGovernmentPosition("noGovernmentPosition", 0) {}
    bool IsValid() const override { return false; }
};

CGovernmentPosition* GetNullGovernmentPosition();
void DestroyNullGovernmentPosition();

using CGovernmentPositionDataBase = CPoliticsDataBase<CGovernmentPosition>;

// Made empty on first use.
CGovernmentPositionDataBase& GetGovernmentPositionDataBase();
void DestroyGovernmentPositionDataBase();
// Reads "government_positions.txt" into the database and deletes the reader.
void LoadGovernmentPositions(std::unique_ptr<CTokenReader> reader);
