#pragma once

#include "source/app/kovidler.h"

// A screen whose popups are built on the given GUI.
class CGuiIdler : public CKovIdler
{
public:
    explicit CGuiIdler(CKovGui* gui) : m_gui(gui) {}
    CKovGui* GetGui() const override { return m_gui; }

private:
    CKovGui* m_gui;
};
