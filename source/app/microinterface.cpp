#include "source/app/microinterface.h"

const CString kStoreProductId = "brel";
