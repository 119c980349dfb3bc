#pragma once

#include "morvanelib/core/string.h"

// The signed-in account: written only by a successful sign-in.
struct CMicroAccount
{
    CString name;
    CString ticket;
    int credits = 0;
};

// One store item; copied by value between rows, dialogs and downloads.
struct CMicroItem
{
    CString id;
    int price = 0;
    CString name;
    CString desc;
    CString filename;
    CString chksum;
    CString version;
};

// A version text as whole thousandths: "1.01" is 1010, "1.011" is 1011.
int GetContentVersion(const CString& version);

// The program's own content version on the same scale.
constexpr int kProgramContentVersion = 1010;

// The relative path of an item's downloaded file, "download/" and its
// filename.
CString GetDownloadPath(const CMicroItem& item);
