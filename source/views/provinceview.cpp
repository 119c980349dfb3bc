/*
 * Fills and refreshes the panel of one province, and answers its clicks and tooltips. SetProvince
 * stores the province and the tags of its owner and controller, fills the texts, picture and
 * lists, and ends in Update, which keeps the building rows and the weather current while the panel
 * is visible. Widgets are looked up by name in m_window, which may be null, and a missing widget
 * is skipped. Reload replaces the window, so nothing found in the old one may be kept. The
 * building rows can outlive a change of province, while the border and claim rows are made anew.
 */
#include "source/views/provinceview.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/graphics/animatedshieldobject.h"
#include "morvanelib/graphics/graphicalobject.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/maskedspritetype.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/platform/systeminterface.h"
#include "source/app/kovgui.h"
#include "source/common/colourmark.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/economy/goodspool.h"
#include "source/game/gamestate.h"
#include "source/map/building.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/map/terrain.h"
#include "source/map/weather.h"
#include "source/views/countryview.h"
#include "source/views/ingameviewowner.h"
#include "source/views/provincerows.h"

namespace
{

const char kWindowType[] = "province_view";
const char kUnknown[] = "?";

CString Text(int line, const char* key)
{
    return GetLocalisedText(CSourceLocation("provinceview", line), key);
}

CString TextWithName(int line, const char* key, const CString& name)
{
    return GetLocalisedText(CSourceLocation("provinceview", line), key, "NAME", name);
}

// The weather picture kinds by frame, from the second frame on; any other
// kind is clear weather, the first frame.
struct CWeatherKind
{
    const char* graphic;
    const char* key;
};

// The order is that of the icon's frames: entry n is frame n + 2, because frame 1 is clear
// weather. WeatherFrame and GetTooltip both count on this offset.
constexpr CWeatherKind kWeatherKinds[] = {{"weather_partialcloud", "WEATHER_PARTIAL_CLOUD"},
                                          {"weather_cloud", "WEATHER_CLOUD"},
                                          {"weather_rain", "WEATHER_RAIN"},
                                          {"weather_thunderstorm", "WEATHER_STORM"},
                                          {"weather_snow", "WEATHER_SNOW"},
                                          {"weather_snow_storm", "WEATHER_SNOW_STORM"}};

// 1 for clear weather.
int WeatherFrame(const CWeather& weather)
{
    // The kind is found by name: "weather_rain" is entry 2 and so gives frame 4, and a name
    // missing from the table falls through to 1.
    const CString& graphic = weather.GetGraphicalType();
    for (int kind = 0; kind < static_cast<int>(std::size(kWeatherKinds)); ++kind) {
        if (graphic == kWeatherKinds[kind].graphic)
            return kind + 2;
    }
    return 1;
}

// Frost is tested before mud, so ground that is both shows as frozen. The results 1, 2 and 3, less
// one, are also the indexes into kGroundKeys.
int GroundFrame(const CWeather& weather)
{
    if (weather.GetFrozen() > CFixedPoint())
        return 2;
    return weather.GetMuddyness() > CFixedPoint() ? 3 : 1;
}

const char* const kGroundKeys[] = {"WEATHER_DRY", "WEATHER_FROZEN", "WEATHER_MUDDY"};

// Each box with the goods it shows and the widgets whose tooltip names it.
struct CResourceBox
{
    const char* box;
    const char* icon;
    int goods;
};

constexpr CResourceBox kResources[] = {{"text_oil", "oil", kGoodsCrudeOil},
                                       {"text_metal", "metal", kGoodsMetal},
                                       {"text_energy", "energy", kGoodsEnergy},
                                       {"text_raremat", "rare", kGoodsRareMaterials}};

// A tooltip that is one key's text for either of two widgets.
struct CPlainTooltip
{
    const char* first;
    const char* second;
    const char* key;
};

// GetTooltip runs through these after its other tests, and a match replaces whatever text the line
// holds by then. A null second name means that one widget alone has the tooltip.
constexpr CPlainTooltip kPlainTooltips[] = {{"temperature_txt", nullptr, "WEATHER_TEMPERATURE"},
                                            {"icon_manpower", "text_manpower", "PV_MANPOWER"},
                                            {"icon_leadership", "text_leadership", "PV_LEADERSHIP"},
                                            {"partisans_icon", nullptr, "PV_RR"}};

void SetIconFrame(CIcon* icon, int frame)
{
    if (CGraphicalObject* object = icon != nullptr ? icon->GetGraphicalObject() : nullptr)
        object->SetFrame(static_cast<short>(frame));
}

void SetIconCountry(CIcon* icon, const CCountryTag& tag)
{
    if (CGraphicalObject* object = icon != nullptr ? icon->GetGraphicalObject() : nullptr)
        object->SetCountry(tag.GetIndex());
}

// A value with its modifiers, yellow, or "-" when the province has none of
// its own.
CString ModifiedValue(CFixedPoint own, CFixedPoint modified)
{
    if (own == CFixedPoint())
        return CString("-");
    return kColourNeutral + CString::FromFixedPointDecimals(modified, 2);
}

} // namespace

bool IsLeftBuildingColumn(int index, int count)
{
    // The halving drops the remainder. With 11 types, indexes up to 5 go left, and as
    // FillBuildings skips the null building at 0, each side gets five. With 12 the limit is still
    // 5 and the right side gets the extra one.
    return index <= (count - 1) / 2;
}

int GetWindBarValue(CFixedPoint windSpeed)
{
    constexpr std::int64_t kFullWind = 30000;
    // Raw values are thousandths, so the cap is a speed of 30, and anything faster stays at 100.
    // The products need 64 bits, as 30000 * 100000 is already 3,000,000,000.
    const std::int64_t wind = std::min<std::int64_t>(windSpeed.GetRaw(), kFullWind);
    // The percentage is worked out in thousandths and cut to a whole number at the end: speed 15
    // is 15000 raw, becomes 1500000, then 50000, and gives 50.
    return static_cast<int>(((wind * 100000 / 1000) * 1000 / kFullWind) / 1000);
}

CString FormatRevoltRisk(CFixedPoint risk)
{
    return CString(risk > CFixedPoint() ? kColourNeutral : "") + CString::FromFixedPointDecimals(risk, 1) + "%";
}

CString FormatTemperature(CFixedPoint temperature)
{
    const CString degrees = CString::FromFixedPointDecimals(temperature, 1) + "C";
    if (temperature > CFixedPoint())
        return kColourGood + CString("+") + degrees;
    return (temperature < CFixedPoint() ? kColourBad : kColourNeutral) + degrees;
}

// The tags start as "---" and get real values from SetProvince. The window is built in the body,
// because binding the buttons hands out the addresses of the glue members, which must be
// constructed by then.
CProvinceView::CProvinceView(TInGameViewOwner& owner)
    : CReloadableInterface(GetLayoutFileOf(owner, CString(kWindowType))), m_owner(owner),
      m_closeGlue(this, &CProvinceView::OnClose), m_ownerTag(LookupCountryTag("---")),
      m_controllerTag(LookupCountryTag("---")),
      m_flagGlue(this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &CProvinceView::OnFlagClicked)
{
    BuildWindow();
}

CProvinceView::~CProvinceView()
{
    if (m_window != nullptr)
        m_window->ReleaseWindow();
}

void CProvinceView::BuildWindow()
{
    CKovGui* gui = m_owner.GetViewGui();
    m_window = gui != nullptr ? gui->CreateWindow(kWindowType) : nullptr;
    // A new window comes without the province picture, so the remembered id is dropped; otherwise
    // ShowPicture would take the picture of the same province as already in place.
    m_pictureProvince = -1;
    if (m_window != nullptr)
        BindButtons();
}

void CProvinceView::BindButtons()
{
    if (TButton* close = m_window->GetButton("close_button"))
        close->AddObserver(&m_closeGlue);
    // Both flags share one glue, and OnFlagClicked tells them apart by the widget it is given.
    for (const char* flag : {"owner_flag", "occupier_flag"}) {
        if (CIcon* icon = m_window->GetIcon(flag))
            icon->AddObserver(&m_flagGlue);
    }
}

// The new window is bound at once and shows the province again, as the
// old one did.
bool CProvinceView::Reload()
{
    const bool wasVisible = IsVisible();
    if (m_window != nullptr) {
        m_window->Hide();
        m_window->ReleaseWindow();
    }
    BuildWindow();
    if (m_window == nullptr)
        return false;
    // Show fills the panel itself through SetProvince, so only a window that stays hidden needs
    // the direct call.
    if (wasVisible)
        Show();
    else if (m_province != nullptr)
        SetProvince(m_province);
    return true;
}

bool CProvinceView::IsVisible() const
{
    return m_window != nullptr && m_window->IsVisible();
}

void CProvinceView::Show()
{
    if (m_window == nullptr)
        return;
    // The window is shown before it is filled, because ShowPicture, FillClaims and Update look at
    // its visibility; in the other order the picture would be hidden and the weather not
    // refreshed.
    m_window->Show();
    if (m_province != nullptr)
        SetProvince(m_province);
}

void CProvinceView::Hide()
{
    if (m_window != nullptr)
        m_window->Hide();
}

bool CProvinceView::OwnsWidget(const CGuiObject* widget) const
{
    return m_window != nullptr && widget != nullptr && m_window->Owns(widget);
}

int CProvinceView::GetIntel() const
{
    return m_province != nullptr ? m_province->GetIntelLevel(GetCurrentGameState().GetPlayerCountry()) : 0;
}

void CProvinceView::SetText(const char* box, const CString& text) const
{
    if (CInstantTextBox* found = m_window->GetInstantTextBox(box))
        found->SetText(text);
}

void CProvinceView::SetProvince(CProvince* province)
{
    // The pointer is stored even without a window, so that Reload can fill a later one from it. A
    // null province leaves the widgets as they are and makes Update and GetTooltip return early.
    m_province = province;
    if (m_window == nullptr || province == nullptr)
        return;
    SetText("text_title", province->GetName());
    // The tags are copies as of this call: the flags, their tooltips and a click on the occupier's
    // flag use them until the next SetProvince, even if the province changes hands meanwhile.
    m_ownerTag = province->GetOwner();
    m_controllerTag = province->GetController();
    SetIconCountry(m_window->GetIcon("owner_flag"), m_ownerTag);
    SetIconCountry(m_window->GetIcon("occupier_flag"), m_controllerTag);
    ShowPicture();
    ShowNumbers();
    FillBorders();
    FillBuildings();
    // Nothing else in the view makes the occupier's flag visible again once it was hidden for an
    // earlier province, so the hiding below must come after this call.
    if (m_window->IsVisible())
        m_window->Show();
    if (m_ownerTag.GetIndex() == m_controllerTag.GetIndex()) {
        if (CIcon* occupier = m_window->GetIcon("occupier_flag"))
            occupier->Hide();
    }
    FillClaims();
    // Forgets the text last written, so that UpdateWeather fills the box again even for an
    // unchanged temperature.
    m_shownTemperature = CString();
    Update();
}

// The province's own picture when there is one, else its terrain's.
void CProvinceView::ShowPicture()
{
    CIcon* picture = m_window->GetIcon("terrain");
    CKovGui* gui = m_owner.GetViewGui();
    CGraphics* graphics = gui != nullptr ? gui->GetGraphics() : nullptr;
    if (picture == nullptr || graphics == nullptr)
        return;
    // Show fills the panel again: the picture of the same province stays.
    if (m_pictureProvince != m_province->GetId()) {
        // Noted before the picture is made, so a province is tried once and not again at each
        // fill.
        m_pictureProvince = m_province->GetId();
        MakePicture(*picture, *graphics);
    }
    if (m_window->IsVisible())
        picture->Show();
    else
        picture->Hide();
}

// The province with id 42 looks for provimg_42.dds. The object built from that file also needs the
// plains sprite type, so when that is missing or of another class, the terrain's sprite is used
// even if the file exists.
void CProvinceView::MakePicture(CIcon& picture, CGraphics& graphics)
{
    const CString path = "gfx\\interface\\prov_pictures\\provimg_" + CString::FromInt(m_province->GetId()) + ".dds";
    auto* plains = dynamic_cast<CMaskedSpriteType*>(graphics.FindSpriteType("GFX_terrainimg_plains"));
    if (plains != nullptr && GetSystemInterface()->FileExists(path)) {
        auto* object = new CAnimatedShieldObject(graphics.GetScreenSize(), path, *plains, graphics);
        // Shown, it holds its type, whose picture gives the size it is
        // placed by.
        object->Show();
        picture.SetGraphicalObject(object);
    } else if (const CTerrain* terrain = m_province->GetTerrain()) {
        picture.SetSprite("GFX_terrainimg_" + terrain->GetName());
    }
}

void CProvinceView::ShowNumbers()
{
    // The intelligence level itself is shown whatever it is. At 8 the three boxes below still read
    // "?", and at 9 they get their numbers.
    const int intel = GetIntel();
    SetText("text_espionage", CString::FromInt(intel));
    if (intel >= kFullIntel) {
        SetText("text_partisans", FormatRevoltRisk(m_province->GetRevoltRisk()));
        SetText("text_manpower", ModifiedValue(m_province->GetManpower(), m_province->GetManpowerWithModifiers()));
        SetText("text_leadership",
                ModifiedValue(m_province->GetLeadership(), m_province->GetLeadershipWithModifiers()));
    } else {
        for (const char* box : {"text_partisans", "text_manpower", "text_leadership"})
            SetText(box, CString(kUnknown));
    }
    for (const CResourceBox& resource : kResources)
        SetText(resource.box, GetResourceText(resource.goods));
}

CString CProvinceView::GetResourceText(int goods) const
{
    if (m_province == nullptr)
        return CString();
    // The maximum is tested before the intelligence, so goods without one read 0 even to a player
    // who knows nothing of the province.
    const CFixedPoint full = m_province->GetMaxProducing().Get(goods);
    if (full <= CFixedPoint())
        return kColourEnd + CString("0");
    if (GetIntel() < kFullIntel)
        return kColourNeutral + CString(kUnknown) + kColourEnd;
    const CFixedPoint current = m_province->GetCurrentProducing().Get(goods);
    // Raw thousandths become units, so 2500 prints as 2.5. The number is the resource output,
    // while the colour comes from comparing current with maximum production: red below it, green
    // otherwise.
    const float daily = static_cast<float>(m_province->GetResourceOutput(goods).GetRaw()) / 1000.0f;
    return (current < full ? kColourBad : kColourGood) + CString::FromFloatDecimals(daily, 1);
}

void CProvinceView::FillBorders()
{
    CGuiListbox* list = m_window->GetListbox("adj");
    if (list == nullptr)
        return;
    list->DeleteAll();
    const CProvinceTemplate* own = m_province->GetTemplate();
    const int count = own != nullptr ? own->GetAdjacencyCount() : 0;
    for (int index = 0; index < count; ++index)
        list->AddItem(new CAdjMember(m_owner.GetViewGui(), index, *m_province), false);
    list->Layout();
}

// The null building is left out; the first half of the types go left. The
// rows of the types stay from one province to the next.
void CProvinceView::FillBuildings()
{
    CGuiListbox* left = m_window->GetListbox("buildings_left");
    CGuiListbox* right = m_window->GetListbox("buildings_right");
    const CBuildingDataBase& buildings = GetBuildingDataBase();
    const int count = buildings.GetBuildingCount();
    std::vector<const CBuilding*> wanted[2];
    // The count includes the entries that are skipped, because IsLeftBuildingColumn works on
    // database indexes and not on the number of rows.
    for (int index = 0; index < count; ++index) {
        const CBuilding* building = buildings.GetBuilding(index);
        if (building != nullptr && building->IsReal())
            wanted[IsLeftBuildingColumn(index, count) ? 0 : 1].push_back(building);
    }
    CGuiListbox* lists[2] = {left, right};
    for (int side = 0; side < 2; ++side) {
        if (lists[side] != nullptr)
            FillBuildingList(*lists[side], wanted[side]);
    }
}

void CProvinceView::FillBuildingList(CGuiListbox& list, const std::vector<const CBuilding*>& buildings)
{
    std::vector<CBuildingMember*> rows;
    // The building lists are filled in this method alone, with CBuildingMember rows. This cast and
    // those in Update and GetBuildingTooltip depend on that.
    for (const auto* node = list.GetRows().GetHead(); node; node = node->next)
        rows.push_back(static_cast<CBuildingMember*>(node->value));
    // The sizes are compared first, because this std::equal has no end for its second range and
    // would read past it if there were more rows than buildings. Buildings match by address.
    const bool same = rows.size() == buildings.size() &&
                      std::equal(rows.begin(), rows.end(), buildings.begin(),
                                 [](const CBuildingMember* row, const CBuilding* building) {
                                     return &row->GetBuilding() == building;
                                 });
    if (same) {
        for (CBuildingMember* row : rows)
            row->SetProvince(*m_province);
        return;
    }
    list.DeleteAll();
    for (const CBuilding* building : buildings)
        list.AddItem(new CBuildingMember(m_owner.GetViewGui(), m_owner, *building, *m_province), false);
    list.Layout();
}

void CProvinceView::FillClaims()
{
    CGuiListbox* claims = m_window->GetListbox("claims");
    if (claims == nullptr)
        return;
    claims->DeleteAll();
    // A core gets its row even when that row has no window, because GetClaimTooltip pairs rows and
    // cores by position.
    for (const auto* node = m_province->GetCores().GetHead(); node; node = node->next) {
        auto* row = new CStandardlistboxItem(m_owner.GetViewGui(), nullptr, CString("prov_claims_entry"));
        if (CFixedWindow* rowWindow = row->GetWindow())
            SetIconCountry(rowWindow->GetIcon("flag"), node->value);
        claims->AddItem(row, false);
    }
    claims->Layout();
    if (m_window->IsVisible())
        claims->Show();
}

void CProvinceView::Update()
{
    if (m_province == nullptr || !IsVisible())
        return;
    for (const char* name : {"buildings_left", "buildings_right"}) {
        const CGuiListbox* list = m_window->GetListbox(name);
        if (list == nullptr)
            continue;
        for (const auto* node = list->GetRows().GetHead(); node; node = node->next)
            static_cast<CBuildingMember*>(node->value)->Refresh();
    }
    UpdateWeather();
}

void CProvinceView::UpdateWeather()
{
    const CWeather& weather = m_province->GetWeather();
    SetIconFrame(m_window->GetIcon("weather_icon"), WeatherFrame(weather));
    SetIconFrame(m_window->GetIcon("ground_status_icon"), GroundFrame(weather));
    SetIconFrame(m_window->GetIcon("wind_status"), GetWindBarValue(weather.GetWindSpeed()));
    CString temperature = FormatTemperature(weather.GetTemperature());
    // The frames above are set at every update, but the text box is written only when the
    // formatted text differs from the last one, so changes too small for one decimal leave it
    // alone.
    if (temperature == m_shownTemperature)
        return;
    SetText("temperature_txt", temperature);
    m_shownTemperature = std::move(temperature);
}

void CProvinceView::OnClose()
{
    m_owner.ClearSelection();
}

// The occupier's flag selects its capital first; both open the diplomacy
// screen.
void CProvinceView::OnFlagClicked(CButton* button)
{
    const CIcon* ownerFlag = m_window != nullptr ? m_window->GetIcon("owner_flag") : nullptr;
    // Any widget other than the owner's flag counts as the occupier's. The selection is cleared
    // even when the controller has no country or no capital, and then nothing is added to it.
    if (button != ownerFlag) {
        m_owner.ClearSelection();
        const CCountry* occupier = m_controllerTag.GetCountry();
        if (CProvince* capital = occupier != nullptr ? occupier->GetCapitalLocation() : nullptr)
            m_owner.AddToSelection(capital);
    }
    m_owner.SelectPanel(kDiplomacyPanel);
}

CTextLine CProvinceView::GetTooltip(const CGuiObject* widget) const
{
    CTextLine line;
    // Past this check m_window and m_province are not null, which the tooltip helpers below rely
    // on.
    if (m_province == nullptr || !OwnsWidget(widget))
        return line;
    const CString name = widget->GetName();
    const CWeather& weather = m_province->GetWeather();
    const auto is = [&name](const char* first, const char* second = nullptr) {
        return name == first || (second != nullptr && name == second);
    };
    if (is("terrain")) {
        if (const CTerrain* terrain = m_province->GetTerrain())
            line.text = terrain->GetLocalisedName();
        return line;
    }
    for (const CResourceBox& resource : kResources) {
        if (is(resource.icon, resource.box)) {
            line.text = GetGoodsKey(resource.goods);
            return line;
        }
    }
    if (is("weather_icon")) {
        const int frame = WeatherFrame(weather);
        // Clear weather has no table entry and frame 1 would index -1, so it gets its own key.
        // Frame 3 is entry 1, WEATHER_CLOUD.
        line.text = Text(__LINE__, frame == 1 ? "WEATHER_CLEAR_SKY" : kWeatherKinds[frame - 2].key);
    } else if (is("ground_status_icon")) {
        line.text = Text(__LINE__, kGroundKeys[GroundFrame(weather) - 1]);
    } else if (is("wind_status", "wind_icon")) {
        line.text = GetLocalisedText(CSourceLocation("provinceview", __LINE__), "WEATHER_WIND", "SPEED",
                                     CString::FromFixedPointDecimals(weather.GetWindSpeed(), 1));
    } else if (is("owner_flag")) {
        line.text = TextWithName(__LINE__, "PV_OWNER", m_ownerTag.GetName());
    } else if (is("occupier_flag")) {
        line.text = TextWithName(__LINE__, "PV_OCC", m_controllerTag.GetName());
    } else if (is("flag")) {
        GetClaimTooltip(line, widget);
    } else if (is("espionage", "text_espionage")) {
        line.text = GetIntelLevelText(GetIntel());
    } else if (is("text_partisans")) {
        line.text = m_province->GetRevoltTooltip();
    } else if (is("adj_icon", "adj_text")) {
        GetBorderTooltip(line, widget);
    } else if (!GetBuildingTooltip(line, "buildings_left", widget)) {
        GetBuildingTooltip(line, "buildings_right", widget);
    }
    for (const CPlainTooltip& tooltip : kPlainTooltips) {
        if (is(tooltip.first, tooltip.second))
            line.text = Text(__LINE__, tooltip.key);
    }
    return line;
}

bool CProvinceView::GetBuildingTooltip(CTextLine& line, const char* listName, const CGuiObject* widget) const
{
    const CGuiListbox* list = m_window->GetListbox(listName);
    if (list == nullptr)
        return false;
    for (const auto* node = list->GetRows().GetHead(); node; node = node->next) {
        if (static_cast<const CBuildingMember*>(node->value)->GetTooltip(line, widget, GetIntel()))
            return true;
    }
    return false;
}

bool CProvinceView::GetBorderTooltip(CTextLine& line, const CGuiObject* widget) const
{
    const CGuiListbox* list = m_window->GetListbox("adj");
    if (list == nullptr)
        return false;
    for (const auto* node = list->GetRows().GetHead(); node; node = node->next) {
        // The widget's name does not tell which border is meant, so the row that owns it decides,
        // and its answer ends the search.
        if (node->value->Owns(widget))
            return static_cast<const CAdjMember*>(node->value)->GetTooltip(line);
    }
    return false;
}

// The claim rows show their country's flag in the order of the cores.
bool CProvinceView::GetClaimTooltip(CTextLine& line, const CGuiObject* widget) const
{
    const CGuiListbox* claims = m_window->GetListbox("claims");
    if (claims == nullptr)
        return false;
    // Rows and cores are walked in step, so the second row stands for the second core, and the
    // walk ends with the shorter list. The pairing holds while the cores are as they were at
    // FillClaims.
    const auto* core = m_province->GetCores().GetHead();
    for (const auto* node = claims->GetRows().GetHead(); node && core; node = node->next, core = core->next) {
        if (node->value->Owns(widget)) {
            line.text = TextWithName(__LINE__, "PV_HAS_CLAIM", core->value.GetName());
            return true;
        }
    }
    return false;
}
