#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "morvanelib/core/list.h"
#include "morvanelib/tokens/cid.h"
#include "source/app/updateable.h"
#include "source/country/countrytag.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "tests/source/views/viewtest.h"

class CReferenceObject;

// A screen that also keeps what the side menus and detail views ask: the
// closings, the deployment map modes, the per-frame views and the open
// brigade views.
class CSideMenuOwner : public CRecordingViewOwner
{
public:
    void CloseSideMenus() override { ++closings; }
    void SetDeploymentMode(CReferenceObject* deployment) override { deploymentModes.push_back(deployment); }
    void AddViewUpdateable(std::unique_ptr<CUpdateable> object) override { views.push_back(std::move(object)); }
    CList<CID>* GetOpenBrigadeViews() override { return &openBrigadeViews; }

    int closings = 0;
    std::vector<CReferenceObject*> deploymentModes;
    std::vector<std::unique_ptr<CUpdateable>> views;
    CList<CID> openBrigadeViews;
};

// The sample started on its first day, seen by Germany, with the side
// menus' layouts.
class SideMenuTest : public CViewTest
{
protected:
    void SetUp() override
    {
        CViewTest::SetUp();
        m_game.emplace();
        m_game->StartNewGame();
        m_game->SetUp(7);
        GetCurrentGameState().SetPlayerCountry(LookupCountryTag("GER"));
        m_owner.gui = m_gui;
    }

    void TearDown() override
    {
        m_owner.views.clear();
        ReleaseViews();
        m_game.reset();
        CViewTest::TearDown();
    }

    // The views made by a test go before the game.
    virtual void ReleaseViews() {}

    std::optional<CHeadlessGame> m_game;
    CSideMenuOwner m_owner;
};
