/*
 * Defines the product id that StoreGetItems sends as its single product.
 */
#include "source/store/productid.h"

const CString kStoreProductId = "brel";
