#pragma once

#include "source/common/textline.h"
#include "source/views/buttonrow.h"

class CLaw;
class CPoliticsView;

// A row of the laws list: the law the player's country holds in one group.
// Its button opens the group's selection.
class CLawEntry : public CButtonRow
{
public:
    CLawEntry(CGui* gui, CPoliticsView& view, const CLaw& law);

    void Select() override;
    // The law's effects over its name and its button.
    CTextLine GetTooltip(const CGuiObject* widget) const;
    const CLaw& GetLaw() const { return *m_law; }

private:
    CPoliticsView& m_view;
    const CLaw* m_law;
};

// A law of the selection window with its effects. The button asks to adopt
// it, only while the law is allowed and not already in force.
class CPossibleLawEntry : public CButtonRow
{
public:
    CPossibleLawEntry(CGui* gui, CPoliticsView& view, const CLaw& law);

    // Opens the confirmation over the selection window.
    void Select() override;
    // The button's: why it cannot be chosen, or the law's conditions.
    CTextLine GetTooltip(const CGuiObject* widget) const;
    const CLaw& GetLaw() const { return *m_law; }

private:
    bool IsCurrent() const;

    CPoliticsView& m_view;
    const CLaw* m_law;
};
