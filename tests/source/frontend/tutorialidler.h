#pragma once

#include <string>
#include <vector>

#include "morvanelib/core/string.h"
#include "source/app/kovgui.h"
#include "source/app/kovidler.h"
#include "source/map/province.h"

// The screen a tutorial talks to: it keeps every request as
// "name|value|extra|number" and every province it was asked to look at, and
// makes the pages' windows with the GUI it is given.
class CRecordingTutorialIdler : public CKovIdler
{
public:
    void ExecuteViewCommand(const CString& name, const CString& value, const CString& extra, int number) override
    {
        requests.push_back(std::string(name.GetCharPtr()) + "|" + value.GetCharPtr() + "|" + extra.GetCharPtr() +
                           "|" + std::to_string(number));
    }
    void CenterOnProvince(CProvince* province) override { lookedAt.push_back(province ? province->GetId() : -1); }
    CKovGui* GetGui() const override { return gui; }

    std::vector<std::string> requests;
    std::vector<int> lookedAt;
    CKovGui* gui = nullptr;
};
