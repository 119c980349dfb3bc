#pragma once

#include <memory>

#include "source/economy/politicalitem.h"
#include "source/economy/politicsdatabase.h"

class CTokenReader;

// How an occupier treats the provinces it holds of another country: the
// modifiers added to each of them, and the condition under which a country
// may choose it.
class COccupationPolicy : public CAllowedPoliticalItem
{
public:
    using CAllowedPoliticalItem::CAllowedPoliticalItem;
};

class CNullOccupationPolicy : public COccupationPolicy
{
public:
    CNullOccupationPolicy() : COccupationPolicy("no_occupation", 0) {}
    bool IsValid() const override { return false; }
};

COccupationPolicy* GetNullOccupationPolicy();
void DestroyNullOccupationPolicy();

using COccupationPolicyDataBase = CPoliticsDataBase<COccupationPolicy>;

// Made empty on first use.
COccupationPolicyDataBase& GetOccupationPolicyDataBase();
void DestroyOccupationPolicyDataBase();
// Null when no policy has the key.
COccupationPolicy* FindOccupationPolicy(const CString& key);
// Reads "occupation_policies.txt" into the database and deletes the reader;
// loaded after the factions have added their modifier types.
void LoadOccupationPolicies(std::unique_ptr<CTokenReader> reader);
