#pragma once

#include <memory>
#include <string>
#include <vector>

#include "morvanelib/gui/fixedwindow.h"
#include "source/app/kovgui.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "tests/source/views/recordingordersowner.h"
#include "tests/source/views/sampleunits.h"
#include "tests/source/views/viewtest.h"

// The sample world seen by Germany, with the order dialogs' layouts.
class OrdersViewTest : public CViewTest
{
protected:
    void SetUp() override
    {
        CViewTest::SetUp();
        m_owner.gui = m_gui;
    }

    static CProvince& Province(int id) { return *GetCurrentGameState().GetProvince(id); }
    // A German fleet or air group in the province, based there.
    template <typename TUnit>
    static TUnit& AddBasedUnit(int province, std::initializer_list<const char*> types)
    {
        TUnit& unit = AddSampleUnit<TUnit>("GER", province, types);
        CProvince& home = Province(province);
        unit.SetBase(unit.IsNavy() ? static_cast<CUnitBase*>(home.GetNavalBase()) : home.GetAirBase());
        return unit;
    }
    std::string Dump(const CFixedWindow* window) const
    {
        return window != nullptr ? m_gui->DumpWindow(*window).GetString() : std::string();
    }

    COrdersTestOwner m_owner;
};

// The dump's line of the named widget; empty when it has none.
inline std::string DumpLine(const std::string& dump, const std::string& name)
{
    const std::string::size_type at = dump.find("\"" + name + "\"");
    if (at == std::string::npos)
        return std::string();
    const std::string::size_type start = dump.rfind('\n', at);
    const std::string::size_type end = dump.find('\n', at);
    return dump.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1));
}
