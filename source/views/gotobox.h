#pragma once

#include <vector>

#include "morvanelib/core/string.h"
#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/standardlistboxitem.h"
#include "source/app/updateable.h"

class CCheckBox;
class CFixedWindow;
class CGui;
class TInGameViewOwner;

// One row of the go-to list: a province's name on the check box "game" of
// a saved-game row.
class CGotoProvinceItem : public CStandardlistboxItem
{
public:
    CGotoProvinceItem(CGui* gui, int provinceId, const CString& name);

    int GetProvinceId() const { return m_provinceId; }
    CCheckBox* GetCheckBox() const;

private:
    int m_provinceId;
};

// The ids of the provinces whose names begin with the text, in any mix of
// cases, in ascending id order; a text of fewer than two characters lists
// nothing, and so does a name of more than four characters that begins
// with "PROV". full tells whether a listed name equals the text.
std::vector<int> FindGotoProvinces(const CString& text, bool& full);

// The small window in which the player types a province's name or number;
// the map camera then looks at that province. While the player types, the
// list under the field offers every province whose name begins with the
// text, and a click on a row goes there at once.
class CGotoBox : public CUpdateable
{
public:
    explicit CGotoBox(TInGameViewOwner& owner);

    bool Update() override { return true; }

    void Show();
    void Hide();
    bool IsVisible() const;
    CFixedWindow* GetWindow() const { return m_window; }

    void OnGo();
    void OnCancel();
    void OnTextChanged();
    void OnRowChecked(CCheckBox* checkBox);

private:
    void GoToProvince();
    void CentreOn(int provinceId);
    CString GetLoweredText() const;

    CButtonObserverGlue<CGotoBox> m_goGlue;
    CButtonObserverGlue<CGotoBox> m_cancelGlue;
    CTextBufferObserverGlue<CGotoBox> m_editGlue;
    CCheckBoxObserverGlue<CGotoBox> m_rowGlue;
    TInGameViewOwner* m_owner;
    CFixedWindow* m_window = nullptr;
    int m_chosenProvince = -1;
};
