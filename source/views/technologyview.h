#pragma once

#include <memory>
#include <vector>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/gui/observerglue.h"
#include "source/views/countryview.h"
#include "source/views/economyslider.h"

class CCategorySkillEntry;
class CEntryForTechCategory;
template <class TItem>
class CItemWindowRow;
class CCountry;
class CFixedWindow;
class CTechTreeEntry;
class CTechnology;
class CTechnologyFolder;

// The country's research screen: the leadership sliders, the skill of each
// technology category, the tree of the selected folder, the details of one
// technology and the research queue. Every action is a command.
class CTechnologyView : public CCountryView
{
public:
    static constexpr int kArea = 2;

    explicit CTechnologyView(TInGameViewOwner& owner);
    ~CTechnologyView() override;

    bool Reload() override;
    void Show() override;
    // The next Show leaves the slider values as they are.
    void MarkDirty() override { KeepSlidersOnNextShow(); }
    void KeepSlidersOnNextShow() { m_keepSliders = true; }
    void Hide() override;
    // Posts the leadership shares.
    void OnClose() override { PostLeadership(); }
    void PostLeadership();
    void Refresh() override;
    CTextLine GetTooltip(const CGuiObject* widget) const override;
    // Under AI research only the folder tabs and the tree take input.
    void UpdateAutomationLock() override;

    void OnFolderButton(CButton* button);
    void OnStartResearch();
    void OnCloseDetails();
    void ShowDetails(const CTechnology& technology);
    void BuildTree();
    void RebuildResearchList();
    // The leadership given to research: the research slider's part of the
    // country's leadership, 0 while the stored total is below 0.0005.
    CFixedPoint GetResearchPoints() const;
    // The value of the slider of the setting with that index; 0 for none.
    float GetSliderValue(int index) const;

    TInGameViewOwner& GetViewOwner() const { return GetOwner(); }
    const CTechnologyFolder* GetSelectedFolder() const { return m_selectedFolder; }
    const CTechnology* GetSelectedTechnology() const { return m_selectedTechnology; }
    bool AreDetailsOpen() const { return m_detailsOpen; }
    const CEconomySliderList& GetSliders() const { return m_sliders; }
    const std::vector<std::unique_ptr<CTechTreeEntry>>& GetTreeEntries() const { return m_treeEntries; }
    const std::vector<std::unique_ptr<CCategorySkillEntry>>& GetCategoryEntries() const { return m_categoryEntries; }

private:
    void BindWidgets();
    void PlaceSliders();
    void BuildCategories();
    void ShowCategories();
    void PlaceTreeEntry(CTechTreeEntry& entry);
    void DeleteTechTreeEntries();
    void DeleteCategorySkillEntries();
    void RefreshFolderTabs() const;
    void RefreshLabels();
    void RefreshStartButton() const;
    void RefreshResearchRows();
    void FillDetailTexts(const CTechnology& technology, int level);
    void FillCategoryIcons(const CTechnology& technology);
    void FillEffects(const CTechnology& technology, int shownLevel);
    CTextLine GetSliderTooltip(const CGuiObject* widget) const;
    CString GetLeadershipTooltip() const;
    CString GetDetailsTooltip(const CGuiObject* widget) const;
    bool IsResearchAutomated() const;
    CFixedWindow* GetDetails() const;
    const CCountry* GetCountry() const;

    CEconomySliderList m_sliders;
    float m_storedTotal = -1.0f;
    bool m_keepSliders = false;
    bool m_detailsOpen = false;
    const CTechnology* m_selectedTechnology = nullptr;
    CButtonObserverGlue<CTechnologyView> m_folderGlue;
    CButtonObserverGlue<CTechnologyView> m_startGlue;
    CButtonObserverGlue<CTechnologyView> m_closeGlue;
    std::vector<std::unique_ptr<CTechTreeEntry>> m_treeEntries;
    std::vector<std::unique_ptr<CCategorySkillEntry>> m_categoryEntries;
    // The large category icons of the details panel.
    std::unique_ptr<CItemWindowRow<CEntryForTechCategory>> m_detailIcons;
    // By folder index; null where the folder has no tab.
    std::vector<CButton*> m_folderButtons;
    const CTechnologyFolder* m_selectedFolder = nullptr;
};

// The colour of a technology's difficulty: green to 2, red from 6.
CString GetDifficultyColour(int difficulty);
// Green while the research points come within one point of the queue's
// length, else yellow.
CString GetQueueColour(int queued, CFixedPoint points);
// Whether the country's research queue holds the technology.
bool IsQueued(const CCountry& country, const CTechnology& technology);
