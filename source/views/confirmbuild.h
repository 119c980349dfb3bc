#pragma once

#include <cstdint>

#include "morvanelib/gui/observerglue.h"
#include "morvanelib/lua/reloadableinterface.h"
#include "source/common/textline.h"

class CBuilding;
class CCountry;
class CFixedWindow;
class TInGameViewOwner;

// The small window in which the player orders transports, escorts or a
// capital building: how many runs side by side (parallel) and how many
// units each run builds in turn (serial), with their cost, time and what
// production has left for them. Accept posts one command a run.
class CConfirmBuild : public CReloadableInterface
{
public:
    enum EKind
    {
        kBuilding = 0,
        kTransports = 1,
        kEscorts = 2,
    };
    static constexpr int kMaxCount = 99;

    CConfirmBuild(TInGameViewOwner& owner, const CString& windowType, int kind, const CBuilding* building);
    ~CConfirmBuild() override;

    bool Reload() override;
    void Show();
    void Hide();
    // The texts and states follow the counts; true once accepted or
    // cancelled.
    bool Refresh();
    bool IsVisible() const;
    CTextLine GetTooltip() const { return {}; }

    void OnAccept();
    void OnCancel() { m_finished = true; }
    void IncreaseSerial() { ++m_serial; }
    void IncreaseParallel() { ++m_parallel; }
    void DecreaseSerial() { --m_serial; }
    void DecreaseParallel() { --m_parallel; }

    CFixedWindow* GetWindow() const { return m_window; }
    int GetParallel() const { return m_parallel; }
    int GetSerial() const { return m_serial; }

private:
    void CreateWindow();
    void BindButtons();
    void ShowPicture();
    void RefreshCounts();
    void RefreshCostAndTime(const CCountry& country);
    void RefreshLight(const CCountry& country, std::int64_t cost);
    void RefreshCompletion();
    // Cost and time of one unit, in thousandths.
    std::int64_t GetUnitCost(const CCountry& country) const;
    std::int64_t GetUnitTime(const CCountry& country) const;

    TInGameViewOwner* m_owner;
    CString m_windowType;
    CFixedWindow* m_window = nullptr;
    bool m_finished = false;
    int m_kind;
    CButtonObserverGlue<CConfirmBuild> m_acceptGlue;
    CButtonObserverGlue<CConfirmBuild> m_cancelGlue;
    CButtonObserverGlue<CConfirmBuild> m_serialPlusGlue;
    CButtonObserverGlue<CConfirmBuild> m_parallelPlusGlue;
    CButtonObserverGlue<CConfirmBuild> m_serialMinusGlue;
    CButtonObserverGlue<CConfirmBuild> m_parallelMinusGlue;
    int m_parallel = 1;
    int m_serial = 1;
    const CBuilding* m_building;
};

// The light for what production has left: 0 green, 1 orange, 2 red. The
// free IC is production's share of the total less what the queue uses; all
// in thousandths.
int GetBuildLight(int totalIc, std::int64_t productionPercent, std::int64_t usedIc, std::int64_t cost);
