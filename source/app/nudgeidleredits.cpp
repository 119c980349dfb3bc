// The nudge tool's edits: selecting provinces, the modes and what each
// button and click changes in the selected province's template.
#include "source/app/nudgeidler.h"

#include <cmath>

#include "morvanelib/core/exception.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "source/country/country.h"
#include "source/map/building.h"
#include "source/map/map.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/render/graphicalmap.h"
#include "source/render/provincegraphics.h"
#include "source/units/unit.h"
#include "source/views/widgetstate.h"

namespace
{

constexpr double kDegreesPerRadian = 57.29577791868205;
constexpr double kFullTurnRadians = 6.2831854820251465;
constexpr float kLargestTextScale = 3.0f;
constexpr float kSmallestTextScale = 0.3f;
constexpr float kTextScaleStep = 0.1f;
constexpr float kBuildingNudgeStep = 0.05f;
constexpr float kCityStep = 0.1f;
constexpr float kTextStep = 0.3f;
constexpr float kBuildingStep = 0.1f;
const char* const kCityBox = "nudge_selection_city";
const char* const kUnitBox = "nudge_selection_unit";
const char* const kTextBox = "nudge_selection_text";
const char* const kSizeButtons[] = {"nudge_up", "nudge_zero", "nudge_down"};
const char* const kRotationWidgets[] = {"nudge_rotation_title",    "nudge_rotation",
                                        "nudge_rotation_plus",     "nudge_rotation_plus_plus",
                                        "nudge_rotation_minus",    "nudge_rotation_minus_minus"};

bool IsSeaPixel(const CMap& map, const CMapPoint& point)
{
    const CPoint<int> pixel = point.ToIntPoint();
    return map.IsSeaProvinceId(map.GetProvinceIdAt(pixel.x, pixel.y));
}

CString Decimal(float value)
{
    return CString::FromFloatDecimals(value, 1);
}

} // namespace

float CNudgeIdler::TurnTextRotation(float radians, float degrees)
{
    // The stored float gives back 339.99997 for 340: whole thousandths of a
    // degree keep the steps exact.
    double turned = std::round(radians * kDegreesPerRadian * 1000.0) / 1000.0 + degrees;
    if (turned >= 360.0)
        turned -= 360.0;
    else if (turned < 0.0)
        turned += 360.0;
    return static_cast<float>(turned / 360.0 * kFullTurnRadians);
}

int CNudgeIdler::ShownDegrees(float radians)
{
    const int degrees = static_cast<int>(std::lround(radians * kDegreesPerRadian)) % 360;
    return degrees < 0 ? degrees + 360 : degrees;
}

CProvinceTemplate* CNudgeIdler::GetSelectedTemplate() const
{
    return m_selectedProvince != nullptr ? m_selectedProvince->GetTemplate() : nullptr;
}

bool CNudgeIdler::IsNavalBaseSelected() const
{
    return m_mode == kModeBuilding && m_selectedBuilding != nullptr &&
           m_selectedBuilding == GetBuildingDataBase().GetNavalBaseType();
}

void CNudgeIdler::SetText(const char* name, const CString& text)
{
    if (m_window != nullptr)
        ::SetWindowText(*m_window, name, text);
}

// A button's caption, "<name>_label", goes with it.
void CNudgeIdler::ShowWidget(const char* name, bool visible)
{
    if (m_window == nullptr)
        return;
    SetWidgetVisible(m_window->FindChild(name), visible);
    SetWidgetVisible(m_window->FindChild(CString(name) + "_label"), visible);
}

void CNudgeIdler::ShowRotation(bool visible)
{
    for (const char* name : kRotationWidgets)
        ShowWidget(name, visible);
}

void CNudgeIdler::ShowCoordinates(float x, float z)
{
    SetText("nudge_x", Decimal(x));
    SetText("nudge_z", Decimal(z));
}

void CNudgeIdler::RefreshText()
{
    if (CGraphicalMap* map = GetGraphicalMap(); map != nullptr && m_selectedProvince != nullptr)
        map->RefreshProvinceText(m_selectedProvince->GetId());
}

// Leaving the province and entering it again places the model anew.
void CNudgeIdler::MoveTestArmy(CProvince& province)
{
    if (m_testArmy == nullptr)
        return;
    m_testArmy->SetLocation(nullptr);
    m_testArmy->SetLocation(&province);
}

// A land province on the coast, or any province while its naval base is
// being placed, warns while the base stands off the sea.
void CNudgeIdler::ShowNavalBaseWarning()
{
    const CProvinceTemplate* shape = GetSelectedTemplate();
    const CMap* map = GetMap();
    const bool concerned = shape != nullptr && ((shape->IsLand() && shape->IsCoastalLand()) || IsNavalBaseSelected());
    ShowWidget("nudge_warning", concerned && map != nullptr && !IsSeaPixel(*map, shape->GetNavalBasePosition()));
}

// Every on-map building of an inland province, only the naval base of a
// coastal one; the models are made again where their positions now are.
void CNudgeIdler::ShowProvinceBuildings(CProvince& province)
{
    const CBuildingDataBase& buildings = GetBuildingDataBase();
    const bool coastal = province.GetTemplate() != nullptr && province.GetTemplate()->IsCoastalLand();
    for (int index = 1; index < buildings.GetBuildingCount(); ++index) {
        const CBuilding* type = buildings.GetBuilding(index);
        if (type == nullptr || !type->IsOnMap())
            continue;
        const bool shown = !coastal || type == buildings.GetNavalBaseType();
        province.SetBuildingLevel(type, CFixedPoint(shown ? 1 : 0), false);
    }
    CGraphicalMap* map = GetGraphicalMap();
    if (CProvinceGraphics* record = map != nullptr ? map->GetProvinceObject(province.GetId()) : nullptr)
        record->DropBuildingModels(*map);
}

void CNudgeIdler::HideProvinceBuildings(CProvince& province)
{
    const CBuildingDataBase& buildings = GetBuildingDataBase();
    for (int index = 1; index < buildings.GetBuildingCount(); ++index) {
        const CBuilding* type = buildings.GetBuilding(index);
        if (type != nullptr && type->IsOnMap())
            province.SetBuildingLevel(type, CFixedPoint(0), false);
    }
}

void CNudgeIdler::OnMapClick(CProvince* picked, CPoint<int> pixel)
{
    if (m_selectedProvince != nullptr && IsNavalBaseSelected())
        PlaceNavalBase(pixel);
    else if (picked == nullptr)
        DropSelection();
    else if (picked == m_selectedProvince)
        PlaceObject(pixel);
    else
        SelectProvince(picked);
}

// Only a sea pixel takes the naval base; its province becomes the port's
// sea zone. Any other click gives the selection up.
void CNudgeIdler::PlaceNavalBase(CPoint<int> pixel)
{
    const CMap* map = GetMap();
    const int seaZone = map != nullptr ? map->GetProvinceIdAt(pixel.x, pixel.y) : 0;
    if (pixel.x <= 0 || pixel.y <= 0 || !map->IsSeaProvinceId(seaZone)) {
        DropSelection();
        return;
    }
    CProvinceTemplate* shape = GetSelectedTemplate();
    ShowWidget("nudge_warning", false);
    shape->SetBuildingPosition(*m_selectedBuilding, CMapPoint(pixel));
    shape->SetNavalBaseSeaZone(seaZone);
    ShowProvinceBuildings(*m_selectedProvince);
    ShowCoordinates(static_cast<float>(pixel.x), static_cast<float>(pixel.y));
}

void CNudgeIdler::PlaceObject(CPoint<int> pixel)
{
    if (pixel.x <= 0 || pixel.y <= 0)
        return;
    CProvinceTemplate& shape = *GetSelectedTemplate();
    const CMapPoint point(pixel);
    if (m_mode == kModeCity) {
        shape.SetCityPosition(point);
    } else if (m_mode == kModeUnit) {
        shape.SetUnitPosition(pixel.x, pixel.y);
        shape.ComputeModelAnchors();
        MoveTestArmy(*m_selectedProvince);
    } else if (m_mode == kModeText) {
        shape.SetTextPosition(point);
        RefreshText();
    } else if (m_mode == kModeBuilding && m_selectedBuilding != nullptr) {
        shape.SetBuildingPosition(*m_selectedBuilding, point);
        ShowProvinceBuildings(*m_selectedProvince);
    }
    ShowCoordinates(static_cast<float>(pixel.x), static_cast<float>(pixel.y));
}

void CNudgeIdler::DropSelection()
{
    if (m_selectedProvince != nullptr)
        HideProvinceBuildings(*m_selectedProvince);
    ShowWidget("nudge_warning", false);
    ShowRotation(false);
    m_selectedProvince = nullptr;
    if (m_window != nullptr)
        m_window->Hide();
}

void CNudgeIdler::SelectProvince(CProvince* province)
{
    if (province == nullptr || !province->CanBeSelected() || province->GetTemplate() == nullptr) {
        DropSelection();
        return;
    }
    if (m_selectedProvince != nullptr)
        HideProvinceBuildings(*m_selectedProvince);
    if (m_mode == kModeNone) {
        m_mode = kModeText;
        m_selectionGroup.Select(kTextBox);
    }
    if (province->GetTemplate()->IsLand())
        SelectLandProvince(*province);
    else
        SelectSeaProvince(*province);
}

void CNudgeIdler::SelectLandProvince(CProvince& province)
{
    MoveTestArmy(province);
    const CCountry* owner = province.GetOwner().GetCountry();
    if (m_window != nullptr) {
        SetWidgetEnabled(m_window->GetCheckBox(kCityBox), owner != nullptr && owner->GetCapitalLocation() == &province);
        SetWidgetEnabled(m_window->GetCheckBox(kUnitBox), true);
        m_window->Show();
    }
    ShowRotation(false);
    m_selectedProvince = &province;
    ShowNavalBaseWarning();
    SetText("nudge_name", province.GetName());
    const CPoint<int>& centre = province.GetTemplate()->GetCentre();
    ShowCoordinates(static_cast<float>(centre.x), static_cast<float>(centre.y));
    OnSelectionChanged();
}

void CNudgeIdler::SelectSeaProvince(CProvince& province)
{
    if (m_window != nullptr) {
        m_window->Show();
        SetWidgetEnabled(m_window->GetCheckBox(kUnitBox), false);
    }
    ShowWidget("nudge_warning", false);
    m_selectedProvince = &province;
    const CProvinceTemplate& shape = *province.GetTemplate();
    SetText("nudge_name", province.GetName());
    ShowCoordinates(shape.GetTextPosition().x, shape.GetTextPosition().y);
    SetText("nudge_rotation", CString::FromInt(ShownDegrees(shape.GetTextRotation())));
}

// Each mode shows its buttons and where its object stands.
void CNudgeIdler::OnSelectionChanged()
{
    for (const char* name : kSizeButtons)
        ShowWidget(name, false);
    if (m_mode == kModeText)
        ShowRotation(false);
    const CCheckBox* selected = m_selectionGroup.GetSelected();
    CProvinceTemplate* shape = GetSelectedTemplate();
    if (selected == nullptr)
        return;
    if (selected == m_selectionGroup.GetMember(kCityBox)) {
        m_mode = kModeCity;
    } else if (selected == m_selectionGroup.GetMember(kUnitBox)) {
        m_mode = kModeUnit;
    } else if (selected == m_selectionGroup.GetMember(kTextBox)) {
        m_mode = kModeText;
        ShowRotation(true);
    } else {
        const CBuildingDataBase& buildings = GetBuildingDataBase();
        for (int index = 1; index < buildings.GetBuildingCount(); ++index) {
            const CBuilding* type = buildings.GetBuilding(index);
            if (type != nullptr && m_selectionGroup.GetMember(type->GetKey()) == selected) {
                m_mode = kModeBuilding;
                m_selectedBuilding = type;
            }
        }
    }
    if (m_mode == kModeCity || m_mode == kModeText) {
        for (const char* name : kSizeButtons)
            ShowWidget(name, true);
    }
    if (shape == nullptr)
        return;
    if (m_mode == kModeCity) {
        ShowCoordinates(shape->GetCityPosition().x, shape->GetCityPosition().y);
    } else if (m_mode == kModeUnit) {
        ShowCoordinates(static_cast<float>(shape->GetUnitPosition().x),
                        static_cast<float>(shape->GetUnitPosition().y));
    } else if (m_mode == kModeText) {
        SetText("nudge_rotation", CString::FromInt(ShownDegrees(shape->GetTextRotation())));
        ShowCoordinates(shape->GetTextPosition().x, shape->GetTextPosition().y);
    } else if (m_mode == kModeBuilding) {
        const CMapPoint& position = shape->GetBuildingPosition(*m_selectedBuilding);
        ShowCoordinates(position.x, position.y);
        ShowProvinceBuildings(*m_selectedProvince);
    }
    ShowNavalBaseWarning();
}

void CNudgeIdler::NudgeSize(int direction)
{
    CProvinceTemplate* shape = GetSelectedTemplate();
    if (shape == nullptr)
        return;
    if (m_mode == kModeText) {
        const float scale = shape->GetTextScale();
        if (direction == 0)
            shape->SetTextScale(1.0f);
        else if (direction > 0 && scale < kLargestTextScale)
            shape->SetTextScale(scale + kTextScaleStep);
        else if (direction < 0 && scale > kSmallestTextScale)
            shape->SetTextScale(scale - kTextScaleStep);
        RefreshText();
    } else if (m_mode == kModeBuilding && m_selectedBuilding != nullptr) {
        const float nudge = shape->GetBuildingNudge(*m_selectedBuilding);
        shape->SetBuildingNudge(*m_selectedBuilding, direction == 0 ? 0.0f : nudge + direction * kBuildingNudgeStep);
        ShowNavalBaseWarning();
        ShowProvinceBuildings(*m_selectedProvince);
    }
}

void CNudgeIdler::MovePosition(int dx, int dz)
{
    CProvinceTemplate* shape = GetSelectedTemplate();
    if (shape == nullptr)
        return;
    CMapPoint moved;
    if (m_mode == kModeCity) {
        moved = CMapPoint(shape->GetCityPosition().x + dx * kCityStep, shape->GetCityPosition().y + dz * kCityStep);
        shape->SetCityPosition(moved);
    } else if (m_mode == kModeUnit) {
        const CPoint<int> unit = shape->GetUnitPosition();
        shape->SetUnitPosition(unit.x + dx, unit.y + dz);
        moved = CMapPoint(shape->GetUnitPosition());
        shape->ComputeModelAnchors();
        MoveTestArmy(*m_selectedProvince);
    } else if (m_mode == kModeText) {
        moved = CMapPoint(shape->GetTextPosition().x + dx * kTextStep, shape->GetTextPosition().y + dz * kTextStep);
        shape->SetTextPosition(moved);
        RefreshText();
    } else if (m_mode == kModeBuilding && m_selectedBuilding != nullptr) {
        const CMapPoint& position = shape->GetBuildingPosition(*m_selectedBuilding);
        moved = CMapPoint(position.x + dx * kBuildingStep, position.y + dz * kBuildingStep);
        shape->SetBuildingPosition(*m_selectedBuilding, moved);
        ShowNavalBaseWarning();
        ShowProvinceBuildings(*m_selectedProvince);
    } else {
        return;
    }
    SetText(dx != 0 ? "nudge_x" : "nudge_z", Decimal(dx != 0 ? moved.x : moved.y));
}

void CNudgeIdler::Rotate(float degrees)
{
    CProvinceTemplate* shape = GetSelectedTemplate();
    if (shape == nullptr || m_mode != kModeText)
        return;
    shape->SetTextRotation(TurnTextRotation(shape->GetTextRotation(), degrees));
    SetText("nudge_rotation", CString::FromInt(ShownDegrees(shape->GetTextRotation())));
    RefreshText();
}

// Every province is written, changed or not; a file that cannot be written
// keeps the old one and is reported instead.
void CNudgeIdler::OnSave()
{
    CMap* map = GetMap();
    if (map == nullptr)
        return;
    try {
        map->WritePositionsFile();
        AddConsoleLine("Positions saved!.");
    } catch (const CFileException& failure) {
        AddConsoleLine("Positions not saved: " + failure.GetText());
    }
}
