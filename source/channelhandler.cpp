/*
 * Defines the shared constant string that names the general channel.
 */
#include "source/channelhandler.h"

const CString kGeneralChannelName = "GENERAL";
