#include "source/views/brigadepicker.h"

#include <vector>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/log/logstream.h"
#include "source/country/country.h"
#include "source/country/currentdefinition.h"
#include "source/economy/technologystatus.h"
#include "source/units/subunitdatabase.h"
#include "source/views/brigadeentries.h"
#include "source/views/playercountry.h"

bool IsPickableBrigade(const CCountry& country, const CSubUnitDefinition& type)
{
    return type.IsRegiment() && type.IsBuildable() && country.GetTechnologyStatus().IsUnitAvailable(type);
}

CBrigadePicker::CBrigadePicker(TInGameViewOwner& owner, const CString& windowType, CDivisionDesigner& designer)
    : CChildWindow(owner, windowType), m_designer(designer), m_comparator(MakeBrigadeComparator(0, false)),
      m_sortGlue(this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &CBrigadePicker::OnSortButton)
{
    BuildWindow();
}

void CBrigadePicker::BindWidgets(CFixedWindow& window)
{
    for (const char* name : kBrigadeSortButtons) {
        if (TButton* button = window.GetButton(name))
            button->AddObserver(&m_sortGlue);
    }
}

void CBrigadePicker::Show()
{
    SortList();
    CChildWindow::Show();
}

// A name the table lacks keeps the order there is, so that the list always
// has a comparator.
void CBrigadePicker::OnSortButton(CButton* button)
{
    const int index = button != nullptr ? FindBrigadeSortButton(button->GetName()) : -1;
    if (index < 0) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR)
            << "No brigade sort for button " << (button != nullptr ? button->GetName() : CString()).GetString() << "\n";
        return;
    }
    m_comparator = MakeBrigadeComparator(index, m_inverted[index]);
    m_inverted[index] = !m_inverted[index];
    SortList();
}

void CBrigadePicker::SortList()
{
    CGuiListbox* list = GetWindow() != nullptr ? GetWindow()->GetListbox("queue") : nullptr;
    const CCountry* country = GetPlayerCountryRecord();
    if (list == nullptr || country == nullptr)
        return;
    list->DeleteAll();
    CList<const CSubUnitDefinition*> sorted;
    std::vector<std::unique_ptr<CSubUnitDefinition>> current;
    const CSubUnitDataBase& database = GetSubUnitDataBase();
    for (int index = 0; index < database.GetCount(); ++index) {
        const CSubUnitDefinition& type = *database.GetByIndex(index);
        if (!IsPickableBrigade(*country, type))
            continue;
        int levelSum = 0;
        current.push_back(CreateCurrentDefinition(*country, type, levelSum));
        InsertSorted(sorted, static_cast<const CSubUnitDefinition*>(current.back().get()), *m_comparator);
    }
    for (const auto* node = sorted.GetHead(); node; node = node->next) {
        if (const CSubUnitDefinition* type = database.GetSubUnit(node->value->GetKey()))
            list->AddItem(new CPossibleBrigadeEntry(GetOwner(), *type, *this), true);
    }
}
