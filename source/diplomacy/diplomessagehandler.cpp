#include "source/diplomacy/diplomessagehandler.h"

const CString kDiploMessageIconStart = "diplomessageicon_start";
const CString kDiploMessageIconOffset = "diplomessageicon_offset";
