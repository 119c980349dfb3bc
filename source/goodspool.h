#pragma once

#include "morvanelib/string.h"

// The short names of the goods, by goods index: the seven goods, then
// infrastructure and IC, which displays name beside them. Screens build the
// text key "resource_" + name and the sprite name name + "_trade_icon".
constexpr int kGoodsNameCount = 9;
extern const CString GoodsNames[kGoodsNameCount];

// The short name of an index from 0 to 8; empty for any other index.
const CString& GetGoodsName(int index);
// The first of the seven goods whose short name equals the name exactly;
// 0, supplies, when none does.
int GetGoodsCategoryByName(const CString& name);
