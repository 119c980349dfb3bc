#pragma once

#include "morvanelib/core/string.h"

// The product whose items the store lists.
extern const CString kStoreProductId;
