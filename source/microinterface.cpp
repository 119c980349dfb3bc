/*
 * Defines the constant string that serves as the store product id.
 */
#include "source/microinterface.h"

const CString kStoreProductId = "brel";
