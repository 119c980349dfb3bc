#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/list.h"
#include "morvanelib/core/point.h"
#include "morvanelib/gui/observerglue.h"
#include "source/app/updateable.h"
#include "source/country/countrytag.h"

class CButton;
class CCountry;
class CFixedWindow;
class CKovDate;
class CKovGui;
class CKovIdler;
class CProvince;
class CUnit;

// One alert of the row: hidden while it has no window.
struct CAlertEntry
{
    CFixedWindow* window = nullptr;
    CPoint<int> position;
    CTextLine tooltip;
    CString name;
};

// The row of alert icons that warns the player of standing conditions of
// the player's country. The conditions are read every 3 seconds of the
// idler's clock, the first time at once; the shown alerts form a gap-free
// row in the order they appeared. Clicks go to the idler by the alert's
// name. Only the model is read: nothing is posted, no game random number
// drawn.
class CAlertManager : public CUpdateable
{
public:
    static constexpr int kAlertCount = 12;
    static constexpr float kEvaluationPeriod = 3.0f;
    // The longest unit lists of the tooltips.
    static constexpr int kListLimit = 20;

    CAlertManager(CKovIdler& idler, CKovGui& gui);
    ~CAlertManager() override;
    CAlertManager(const CAlertManager&) = delete;
    CAlertManager& operator=(const CAlertManager&) = delete;

    // Never finished: the row lives as long as the in-game screen.
    bool Update() override;
    bool OwnsWidget(const CGuiObject* widget) const override;
    CTextLine GetTooltip(const CGuiObject* widget) const override { return GetAlertTooltip(widget); }

    CTextLine GetAlertTooltip(const CGuiObject* widget) const;
    void OnAlertClicked(CButton* button);
    // The show and hide rule of one evaluation.
    void SetAlertActive(int slot, bool active);
    const CAlertEntry& GetEntry(int slot) const { return m_entries[slot]; }

private:
    void InitAlert(int slot, const char* name);
    void ShowAlert(int slot);
    void HideAlert(int slot);
    void SetDelayedText(int slot, const CString& list);
    void SetDelayedTextFromList();
    // The slot whose window holds the widget; -1 for none.
    int FindSlot(const CGuiObject* widget) const;
    void Evaluate(const CCountry& country);
    void EvaluateAtWar(const CCountry& country);
    void EvaluateDeployment(const CCountry& country);
    void EvaluateForeignTroops(const CCountry& country);
    void EvaluateResources(const CCountry& country);
    // In source/views/messages/alertconditions.cpp.
    void EvaluatePossibleLaw(const CCountry& country);
    void EvaluateResearchSlots(const CCountry& country);
    void EvaluateWastedIc(const CCountry& country);
    void EvaluateTechAhead(const CCountry& country);
    void EvaluateUnitList(int slot, const CCountry& country, bool (*counts)(const CUnit&),
                          CString (*line)(const CUnit&));
    // Sets the delayed text from the work string while active.
    void Apply(int slot, bool active);

    CKovIdler& m_idler;
    CKovGui& m_gui;
    CPoint<int> m_start;
    int m_step = 0;
    int m_nextX = 0;
    std::array<CAlertEntry, kAlertCount> m_entries;
    float m_nextEvaluation = 0.0f;
    CButtonObserverGlue<CAlertManager> m_clickGlue;
    CList<CCountryTag> m_enemies;
    CList<CProvince*> m_foreignProvinces;
    CString m_work;
};

// Whole days until a good runs out, counted from the stock and the daily
// balance in thousandths: none while it does not run out within 30 days.
std::optional<int> DaysUntilRunOut(std::int64_t stock, std::int64_t balance);
// Whether the leadership to research, in thousandths, exceeds the running
// projects.
bool HasFreeResearchSlots(std::int64_t researchLeadership, int projects);
// Whether the country's land and air units have no right to stand in a
// province the other country controls.
bool IsTrespassing(const CCountry& country, const CCountryTag& controller);
// An AI-led unit at the top of the AI's units whose plan has objectives and
// wants more power than it has.
bool IsUnderstrength(const CUnit& unit);
bool IsShortOfSupplies(const CUnit& unit);
// Appends the line while fewer than the limit are listed, then "& ..." once.
void AppendCappedLine(CString& list, int& count, const CString& line);
// The IC a production slider gets beyond its need, rounded to thousandths;
// none while it gets no more than it needs or there is no industry.
std::optional<CFixedPoint> WastedIc(float need, float given, int totalIc);
// Years from the date's year to the year of a technology's level.
int YearsAhead(int levelYear, const CKovDate& date);
