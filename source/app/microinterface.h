#pragma once

#include "morvanelib/core/string.h"

// The product whose items for sale the store lists.
extern const CString kStoreProductId;
