#include "source/app/channelhandler.h"

const CString kGeneralChannelName = "GENERAL";
