#pragma once

#include <memory>
#include <string>
#include <vector>

#include "morvanelib/core/point.h"
#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/radiobuttongroup.h"
#include "morvanelib/input/inputeventlist.h"
#include "morvanelib/lua/reloadableinterface.h"
#include "source/app/kovidler.h"
#include "source/frontend/screenreplay.h"
#include "source/map/mapcamera.h"

class CArmy;
class CBuilding;
class CCameraView;
class CConsole;
class CFixedWindow;
class CKovApplication;
class CKovGraphics;
class CProvinceTemplate;

// The developer tool that places the objects the map draws for each
// province: the name (place, turn, size), the city, the unit models and the
// buildings (place, height). It edits the provinces' templates in memory,
// shows each change at once (the name is redrawn, the test army placed
// again, the building models made anew), and writes every position to the map's
// positions file on request. It takes the running game's place, shows every
// province (unowned land goes to "SWE", fog of war off) and ends the
// process when it is left.
class CNudgeIdler : public CKovIdler, public CReloadableInterface
{
public:
    enum ENudgeMode
    {
        kModeNone = 0,
        kModeCity = 1,
        kModeUnit = 2,
        kModeText = 3,
        kModeBuilding = 4,
    };

    explicit CNudgeIdler(CKovApplication& application);
    ~CNudgeIdler() override;

    void Update() override;
    void SetContext(CCursorDevice* pointer, CKeyboardDevice* keyboard) override;
    void Enter() override;
    // Flushes the logs and ends the process with 0: nothing else of the
    // program's shut-down runs and unsaved positions are lost.
    [[noreturn]] void Leave() override;
    void QueueInputEvent(const CInputEvent& event) override { m_pendingEvents.AddTail(event); }
    bool Reload() override;

    CKovGui* GetGui() const override;
    CGraphicalMap* GetGraphicalMap() const override;
    const CMapCamera* GetCamera() const override { return &m_mapCamera; }
    CConsole* GetConsole() const override { return m_console.get(); }

    // A left click at the pointer, once the province under it and the map
    // pixel under it are known (either may be none: null, (0, 0)).
    void OnMapClick(CProvince* picked, CPoint<int> pixel);
    // Selects the province, or drops the selection for none.
    void SelectProvince(CProvince* province) override;

    void OnNudgeUp() { NudgeSize(+1); }
    void OnNudgeZero() { NudgeSize(0); }
    void OnNudgeDown() { NudgeSize(-1); }
    void OnXPlus() { MovePosition(+1, 0); }
    void OnXMinus() { MovePosition(-1, 0); }
    void OnZPlus() { MovePosition(0, +1); }
    void OnZMinus() { MovePosition(0, -1); }
    void OnRotationPlus() { Rotate(5.0f); }
    void OnRotationPlusPlus() { Rotate(45.0f); }
    void OnRotationMinus() { Rotate(-5.0f); }
    void OnRotationMinusMinus() { Rotate(-45.0f); }
    void OnSave();
    void OnSelectionChanged();
    // A script of input and checks played against the tool, frame by frame.
    void SetReplay(std::unique_ptr<CReplayScript> replay) { m_replay.Set(std::move(replay)); }
    // The window's widget tree, then the console's lines.
    std::string DumpWidgets() const;

    // The text rotation after a turn by the degrees, kept in [0, 360)
    // degrees; as radians.
    static float TurnTextRotation(float radians, float degrees);
    // The rotation as the window shows it: whole degrees, 0 to 359.
    static int ShownDegrees(float radians);

    int GetMode() const { return m_mode; }
    CProvince* GetSelectedProvince() const { return m_selectedProvince; }
    const CBuilding* GetSelectedBuilding() const { return m_selectedBuilding; }
    CFixedWindow* GetWindow() const { return m_window; }
    CArmy* GetTestArmy() const { return m_testArmy; }
    CRadioButtonGroup& GetSelectionGroup() { return m_selectionGroup; }

private:
    void BuildWindow();
    void ReleaseWindow();
    void AddBuildingRows();
    void PrepareWorld();
    void CreateTestArmy();
    void CreateCameraView();
    void HandleEvents(float frameSeconds);
    void Render();

    void SelectLandProvince(CProvince& province);
    void SelectSeaProvince(CProvince& province);
    void DropSelection();
    void PlaceNavalBase(CPoint<int> pixel);
    void PlaceObject(CPoint<int> pixel);
    void NudgeSize(int direction);
    void MovePosition(int dx, int dz);
    void Rotate(float degrees);

    CProvinceTemplate* GetSelectedTemplate() const;
    bool IsNavalBaseSelected() const;
    // "nudge_warning" shown while the naval base stands off the sea.
    void ShowNavalBaseWarning();
    void ShowProvinceBuildings(CProvince& province);
    void HideProvinceBuildings(CProvince& province);
    // The army's model follows its province's unit position.
    void MoveTestArmy(CProvince& province);
    void RefreshText();
    void ShowRotation(bool visible);
    void ShowCoordinates(float x, float z);
    void SetText(const char* name, const CString& text);
    void ShowWidget(const char* name, bool visible);

    float m_lastFrameTime = 0.0f;
    CKovGraphics* m_graphics;
    CKovApplication& m_application;
    CMapCamera m_mapCamera;
    CCameraView* m_camera = nullptr;
    CCursorDevice* m_cursorDevice = nullptr;
    CKeyboardDevice* m_inputDevice = nullptr;
    CInputEventList m_pendingEvents;
    std::unique_ptr<CConsole> m_console;
    bool m_pickArmed = false;
    CProvince* m_selectedProvince = nullptr;
    CFixedWindow* m_window = nullptr;
    std::vector<std::unique_ptr<CButtonObserverGlue<CNudgeIdler>>> m_buttonGlues;
    int m_mode = kModeNone;
    CRadioButtonGroup m_selectionGroup;
    CRadioButtonGroupObserverGlue<CNudgeIdler> m_selectionGlue;
    CArmy* m_testArmy = nullptr;
    const CBuilding* m_selectedBuilding = nullptr;
    CScreenReplay m_replay;
};
