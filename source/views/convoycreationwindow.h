#pragma once

#include <vector>

#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/standardlistboxitem.h"
#include "source/views/buttonrow.h"

class CCountry;
class CGuiListbox;
class CProvince;
class TInGameViewOwner;

// Where the player picks the two ends of a new convoy: the origin port,
// then the destination port, from lists on the two sides of the capital's
// area. A pick is handled at the next refresh; the second posts the convoy.
class CConvoyCreationWindow : public CStandardlistboxItem
{
public:
    static constexpr int kResourceConvoy = 0;
    static constexpr int kSupplyConvoy = 1;

    explicit CConvoyCreationWindow(TInGameViewOwner& owner);
    ~CConvoyCreationWindow() override;
    CConvoyCreationWindow(const CConvoyCreationWindow&) = delete;
    CConvoyCreationWindow& operator=(const CConvoyCreationWindow&) = delete;

    // Starts at the origin step for a convoy of the kind, shown in front.
    void Open(int kind);
    // Handles a waiting pick.
    void Refresh();
    void OnCancel() { Hide(); }
    // The province clicked in the list; handled at the next refresh.
    void Pick(int province);
    void FillProvinceList();

    int GetKind() const { return m_kind; }
    bool IsOriginStep() const { return m_originStep; }
    int GetOrigin() const { return m_origin; }
    CGuiListbox* GetList() const;

private:
    void SetTitle(const char* key);

    TInGameViewOwner& m_owner;
    int m_kind = kResourceConvoy;
    bool m_originStep = true;
    int m_origin = 0;
    int m_pick = 0;
    bool m_picked = false;
    CButtonObserverGlue<CConvoyCreationWindow> m_cancelGlue;
};

// A port of the creation window's list; a click picks it.
class CConvoyProvinceEntry : public CButtonRow
{
public:
    CConvoyProvinceEntry(CGui* gui, CConvoyCreationWindow& window, const CProvince& province);

    void Select() override;
    int GetProvince() const { return m_province; }

private:
    CConvoyCreationWindow& m_window;
    int m_province;
};

// The ports of the country that may be an end of a new convoy: inside the
// capital's area when inside is set, else outside it; overseas ports where
// the kind of convoy already runs are left out.
std::vector<const CProvince*> FindConvoyPorts(const CCountry& country, int kind, bool inside);
