#pragma once

#include "morvanelib/core/string.h"

class CFixedWindow;
class TInGameViewOwner;

// What the production screen asks of a unit builder: a window of its type
// that is shown, hidden and refreshed. It stands for the air builder and
// the brigade builder until they come.
class CStandInBuilder
{
public:
    CStandInBuilder(TInGameViewOwner& owner, const CString& windowType);
    virtual ~CStandInBuilder();
    CStandInBuilder(const CStandInBuilder&) = delete;
    CStandInBuilder& operator=(const CStandInBuilder&) = delete;

    virtual void Show();
    virtual void Hide();
    virtual bool IsVisible() const;
    virtual void Refresh() {}

    CFixedWindow* GetWindow() const { return m_window; }

private:
    CFixedWindow* m_window = nullptr;
};
