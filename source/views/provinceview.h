#pragma once

#include <vector>

#include "morvanelib/gui/observerglue.h"
#include "morvanelib/lua/reloadableinterface.h"
#include "source/common/textline.h"
#include "source/country/countrytag.h"

class CBuilding;
class CButton;
class CGraphics;
class CIcon;
class CFixedWindow;
class CGuiListbox;
class CGuiObject;
class CProvince;
class TInGameViewOwner;

// The panel of the selected province: its name and picture, owner,
// occupier and claimants, the player's intelligence on it, its manpower,
// leadership and revolt risk, its raw materials, weather and borders, and a
// row per building type whose button orders one more level. Numbers below
// the player's intelligence thresholds show as "?". It changes the game
// only by the building command.
//
// The texts follow the province only at SetProvince and Show; the build
// buttons, level icons and weather follow it every frame in Update.
class CProvinceView : public CReloadableInterface
{
public:
    // From this much intelligence on the levels of the buildings show, and
    // the manpower, leadership, revolt risk and resources.
    static constexpr int kBuildingIntel = 6;
    static constexpr int kFullIntel = 9;

    explicit CProvinceView(TInGameViewOwner& owner);
    ~CProvinceView() override;

    // A new window from the layout, bound and filled like the one before.
    bool Reload() override;
    void SetProvince(CProvince* province);
    // Shows the panel and fills it again.
    void Show();
    void Hide();
    bool IsVisible() const;
    // Nothing while no province is set or the panel is hidden.
    void Update();
    CTextLine GetTooltip(const CGuiObject* widget) const;
    bool OwnsWidget(const CGuiObject* widget) const;
    CString GetResourceText(int goods) const;

    void OnClose();
    void OnFlagClicked(CButton* button);

    CFixedWindow* GetWindow() const { return m_window; }
    CProvince* GetProvince() const { return m_province; }

private:
    void BuildWindow();
    void BindButtons();
    void SetText(const char* box, const CString& text) const;
    void ShowPicture();
    void MakePicture(CIcon& picture, CGraphics& graphics);
    void ShowNumbers();
    void FillBorders();
    void FillBuildings();
    void FillBuildingList(CGuiListbox& list, const std::vector<const CBuilding*>& buildings);
    void FillClaims();
    void UpdateWeather();
    // The tooltip of a widget in a row of the building list.
    bool GetBuildingTooltip(CTextLine& line, const char* listName, const CGuiObject* widget) const;
    bool GetBorderTooltip(CTextLine& line, const CGuiObject* widget) const;
    bool GetClaimTooltip(CTextLine& line, const CGuiObject* widget) const;
    int GetIntel() const;

    TInGameViewOwner& m_owner;
    CFixedWindow* m_window = nullptr;
    CProvince* m_province = nullptr;
    CButtonObserverGlue<CProvinceView> m_closeGlue;
    CCountryTag m_ownerTag;
    CCountryTag m_controllerTag;
    CButtonObserverGlue<CProvinceView> m_flagGlue;
    CString m_shownTemperature;
    // The province whose picture the panel shows; none at first.
    int m_pictureProvince = -1;
};

// Whether the building type of the index goes to the left list when the
// database holds count types, the null building first: the first half.
bool IsLeftBuildingColumn(int index, int count);
// The revolt risk with one decimal and "%", yellow above zero.
CString FormatRevoltRisk(CFixedPoint risk);
// The value of the wind bar, 0 to 100, for a wind speed: full at 30.
int GetWindBarValue(CFixedPoint windSpeed);
// The temperature with one decimal and "C", green and signed above zero, red
// below, yellow at zero.
CString FormatTemperature(CFixedPoint temperature);
