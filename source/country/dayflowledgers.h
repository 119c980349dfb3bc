#pragma once

#include "morvanelib/tokens/keywordids.h"
#include "source/country/country.h"

// A goods ledger saved under a keyword of its own.
struct CSavedLedger
{
    int keyword;
    EGoodsLedger ledger;
};

// The day's goods ledgers that the fixed save keys leave out: a game loaded
// within the day reads the day's income and expense it was saved with, as the
// AI's ministers do.
inline constexpr CSavedLedger kDayFlowLedgers[] = {
    {kKeywordConvoyedIn, kLedgerConvoyedIn},     {kKeywordRepaidDebt, kLedgerRepaidDebt},
    {kKeywordIncomingDebt, kLedgerIncomingDebt}, {kKeywordConvertedTo, kLedgerConvertedTo},
    {kKeywordConvertedFrom, kLedgerConvertedFrom}, {kKeywordPuppetFrom, kLedgerPuppetFrom},
    {kKeywordPuppetTo, kLedgerPuppetTo},         {kKeywordUsedIndustry, kLedgerUsedIndustry},
    {kKeywordFromExiles, kLedgerFromExiles},
};
