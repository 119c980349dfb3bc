/*
 * Stores the new state before notifying, so observers asking IsSelected get the updated answer.
 */
#include "morvanelib/gui/option.h"

void COption::Select()
{
    m_selected = true;
    NotifyAll(&COptionObserver::OnOptionSelected, this);
}

void COption::Deselect()
{
    m_selected = false;
    NotifyAll(&COptionObserver::OnOptionDeselected, this);
}
