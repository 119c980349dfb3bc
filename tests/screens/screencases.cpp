/*
 * Lists the screen cases as plain data, one row each, and contains no test logic itself. A row's
 * country, save and prepare function are of the kinds the CScreenDriver constructor takes, and its
 * window types are of the kind DumpWindows takes. The play and check functions come from the
 * headers of the single screens and get the running driver. The check follows the play in the same
 * game, so it may count on the windows and the selection that the play left behind.
 */
#include "tests/screens/screencases.h"

#include "tests/screens/battlescreen.h"
#include "tests/screens/chatscreen.h"
#include "tests/screens/diplomacydialogsscreen.h"
#include "tests/screens/diplomacyscreen.h"
#include "tests/screens/divisiondesignerscreen.h"
#include "tests/screens/espionagescreen.h"
#include "tests/screens/ingamemenuscreen.h"
#include "tests/screens/mapmarksscreen.h"
#include "tests/screens/ordersscreen.h"
#include "tests/screens/diplomessageicons.h"
#include "tests/screens/politicsscreen.h"
#include "tests/screens/productionlistsscreen.h"
#include "tests/screens/productionscreen.h"
#include "tests/screens/rightclickscreen.h"
#include "tests/screens/savemenuscreen.h"
#include "tests/screens/shipbuilderscreen.h"
#include "tests/screens/sidemenuscreen.h"
#include "tests/screens/singleunitscreen.h"
#include "tests/screens/technologyscreen.h"
#include "tests/screens/unitcompositionscreen.h"
#include "tests/screens/unittypebuilderscreens.h"
#include "tests/screens/unitpanelscreen.h"

// The table is built anew and returned by value on each call, so a caller may filter or reorder
// its copy. The texts are string literals, which stay valid after the table is gone. Rows are
// filled by position: name, country, save, prepare, window types, play, check. A new row has to
// keep that order and bring a name of its own, as two rows with one name would share their
// reference files. A function used here has to be declared in one of the included headers.
std::vector<CScreenCase> GetScreenCases()
{
    // An empty prepare is skipped by the driver, and a null save leaves it with a new game. Rows
    // that name a save also bring a prepare function, which runs before the game loads. The save's
    // name alone does not tell its content: "espionage" and "side_menus" both load "driver" but
    // prepare it differently. In the "save_menu" row, PrepareOldSave first writes the old file,
    // PlaySaveMenu opens the page and checks its list, and CheckSaveMenuSave then saves from it.
    // The window types' order in a row is also their order in the dump, so changing it changes the
    // text.
    return {
        {"technology_screen", "GER", nullptr, {},
         {"topbar", "country_technology", "tech_slider", "tech_category_skill_entry", "tech_entry",
          "current_research_entry"},
         PlayTechnologyScreen, CheckTechnologySave},
        {"production_screen", "GER", nullptr, {},
         {"topbar", "country_production", "domesticpanel_slider", "queue_entry", "ai_need_entry", "convoy_entry",
          "production_trade_item"},
         PlayProductionScreen, CheckProductionSave},
        {"slider_group", "GER", nullptr, {}, {"domesticpanel_slider"}, PlaySliderGroup, {}},
        {"build_confirmation", "GER", nullptr, {}, {"country_production", "confirm_build"}, PlayBuildConfirmation, {}},
        {"production_automation", "GER", nullptr, {}, {"country_production"}, PlayProductionAutomation,
         CheckProductionAutomationSave},
        {"division_designer", "GER", nullptr, {},
         {"division_designer", "brigade_picker", "brigade_entry", "brigade_entry_2"}, PlayDivisionDesigner,
         CheckDivisionDesignerSave},
        {"ship_builder", "GER", nullptr, PrepareDestroyerGuns,
         {"ship_builder_window", "build_ship_entry", "shipbuild_model_entry", "shipbuild_possible_model_entry"},
         PlayShipBuilder, CheckShipBuilderSave},
        {"air_builder", "GER", nullptr, {}, {"air_builder_window", "build_air_entry", "air_desc_entry"},
         PlayAirBuilder, CheckAirBuilderSave},
        {"brigade_builder", "GER", nullptr, {}, {"brigade_builder_window", "brigade_entry_3"}, PlayBrigadeBuilder, {}},
        {"convoy_windows", "GER", nullptr, {},
         {"country_production", "convoy_details", "convoy_settings", "convoy_entry"},
         PlayConvoyWindows, {}},
        {"diplomacy_view", "GER", nullptr, {},
         {"topbar", "country_diplomacy", "faction_box_window", "diplomacy_faction_sort_window",
          "diplomatic_country_entry"},
         PlayDiplomacyView, {}},
        {"diplomacy_panel", "GER", nullptr, {},
         {"country_diplomacy", "diplo_status_entry", "domesticpanel_relation_entry", "diploactionentry"},
         PlayDiplomacyPanel, {}},
        {"proposal_dialog", "GER", nullptr, PrepareWithoutPolishPact, {"country_diplomacy", "diploactionentry", "DefaultDiplomacyDialog"},
         PlayProposalDialog, CheckProposalSave},
        {"espionage", "GER", "driver", PrepareHalfYearSave,
         {"country_espionage", "espionage_country_entry", "spy_mission_entry", "DefaultConfirm"}, PlayEspionage,
         CheckEspionageSave},
        {"brno_battle", "CZE", "brno", PrepareBrnoBattle, {"outliner", "outliner_combat_entry", "combat", "combat_side"},
         PlayBrnoBattle, CheckBrnoBattleSave},
        {"espionage_target", "GER", nullptr, PrepareCertainSpies,
         {"country_espionage", "spy_unitbrowse_entry", "spy_basebrowse_entry", "espionage_research_entry"},
         PlayEspionageTarget, {}},
        {"politics", "GER", nullptr, {}, {"topbar", "country_politics", "minister_entry"}, PlayPolitics, {}},
        {"save_menu", "GER", nullptr, PrepareOldSave, {"menu", "save_game_entry"}, PlaySaveMenu, CheckSaveMenuSave},
        {"message_log", "GER", nullptr, {}, {"menubar", "logtext"}, PlayMessageLog, {}},
        {"ingame_menu", "GER", nullptr, {}, {"menu"}, PlayInGameMenu, {}},
        {"message_settings", "GER", nullptr, {}, {"menu", "message_entry"}, PlayMessageSettings, {}},
        {"chat_window", "GER", nullptr, {}, {"menubar", "player_entry", "chat_entry", "ToolTip"}, PlayChatWindow,
         CheckChatLineSent},
        {"politics_ministers", "GER", nullptr, {}, {"country_politics", "minister_entry", "minister_select_entry"},
         PlayPoliticsMinisters, CheckPoliticsMinistersSave},
        {"politics_laws", "GER", nullptr, {},
         {"country_politics", "current_law_entry", "possible_law_entry", "DefaultDialog"}, PlayPoliticsLaws,
         CheckPoliticsLawsSave},
        {"politics_occupation", "ITA", nullptr, {},
         {"country_politics", "current_policy_entry", "possible_Policy_entry"}, PlayPoliticsOccupation,
         CheckPoliticsOccupationSave},
        {"politics_puppet", "CZE", nullptr, {}, {"country_politics", "puppet_entry", "DefaultDialog"},
         PlayPoliticsPuppet, CheckPoliticsPuppetSave},
        {"trade_dialog", "GER", nullptr, {}, {"TradeDiplomacyDialog"}, PlayTradeDialog, {}},
        {"licence_dialog", "HUN", nullptr, {}, {"LicenceDialog", "prod_share_entry"}, PlayLicenceDialog, {}},
        {"expedition_dialog", "GER", nullptr, {}, {"ExpeditionDialog", "expedition_entry"}, PlayExpeditionDialog, {}},
        {"offer_call_to_arms", "FRA", nullptr, {}, {"DefaultDialog"}, PlayCallToArms, {}},
        {"call_to_arms_agreed", "FRA", nullptr, {}, {"diplomessageicons_window", "DefaultDialog"},
         PlayCallToArmsFromIcon, CheckCallToArmsAgreed},
        {"offer_alliance", "GER", nullptr, {}, {"diplomessageicons_window", "DefaultDialog"}, PlayOfferAlliance,
         CheckOfferAllianceSave},
        {"alignment_triangle", "GER", nullptr, {}, {"country_diplomacy", "drift_entry"},
         PlayAlignmentTriangle, CheckInfluenceSave},
        {"decisions_list", "GER", nullptr, {}, {"country_diplomacy", "diplomatic_decision_entry"}, PlayDecisionsList,
         CheckDecisionSave},
        {"diplomatic_offer_icons", "GER", nullptr, {},
         {"diplomessageicons_window", "diplomessageicon_entry_window", "ToolTip"}, PlayDiploMessageIcons, {}},
        {"air_orders", "GER", nullptr, {}, {"air_unit_order", "order_entry", "datewidget"}, PlayAirOrders,
         CheckAirOrdersSave},
        {"land_orders", "GER", nullptr, {}, {"land_unit_order", "order_entry", "datewidget"}, PlayLandOrders,
         CheckLandOrdersSave},
        {"production_lists", "GER", nullptr, {},
         {"country_production", "queue_entry", "ai_need_entry", "convoy_entry", "production_trade_item"},
         PlayProductionLists, {}},
        {"convoy_creation", "GER", nullptr, {},
         {"convoy_settings", "convoy_creation_window", "convoy_province_entry"}, PlayConvoyCreation,
         CheckConvoyCreationSave},
        {"right_click_menu", "GER", nullptr, {}, {"rightClickMenu", "right_click_entry"}, PlayRightClickMenu,
         CheckRightClickMenuCloses},
        {"unit_boxes", "GER", nullptr, {}, {"unitpanel"}, PlayUnitBoxes, {}},
        {"leader_panel", "GER", nullptr, {}, {"leader_selection_panel", "leader_entry", "trait_entry"},
         PlayLeaderPanel, CheckLeaderPanelSave},
        {"army_composition", "GER", nullptr, {},
         {"unitpanel", "sup_parent_unit_entry", "sup_unit_status", "sup_subunits", "sup_children", "subunit_entry",
          "childunit_entry"},
         PlayArmyComposition, {}},
        {"fleet_composition", "GER", nullptr, {},
         {"unitpanel", "sup_unit_status", "sup_subunits", "sup_loaded", "subunit_entry", "loadedunit_entry"},
         PlayFleetComposition, {}},
        {"unit_panel_ai", "GER", nullptr, {},
         {"single_unitpanel", "sup_objectives", "sup_unit_stance", "sup_power_ratios", "sup_stance_change_window"},
         PlaySingleUnitAI, {}},
        {"attachment_panel", "GER", nullptr, {}, {"attachment_selection_panel", "unit_assignment_entry"},
         PlayAttachmentPanel, {}},
        {"reorg_panel", "GER", nullptr, {}, {"reorg_window", "reorg_entry", "reorg_entry_right"}, PlayReorgPanel,
         CheckReorgSave},
        {"disband_confirm", "GER", nullptr, {}, {"sup_buttons_window"}, PlayDisbandConfirm, {}},
        {"side_menus", "GER", "driver", PrepareSpringSave, {"sidebar_army", "unitbrowse_entry"}, PlaySideMenus,
         CheckSideMenuSave},
        {"brigade_view", "GER", "driver", PrepareSpringSave, {"brigade_view", "brigade_detail"}, PlayBrigadeView, {}},
        {"sunk_ships", "GER", "driver", PrepareSpringSave, {"brigade_view", "sunk_ships_view", "sunk_ship"},
         PlaySunkShips, {}},
        {"selected_army_path", "GER", nullptr, {}, {"single_unitpanel"}, PlaySelectedArmyPath, {}},
        {"plan_objectives", "GER", nullptr, {}, {"single_unitpanel", "sup_objectives"}, PlayPlanObjectives, {}},
        {"berlin_stacks", "GER", nullptr, {}, {}, PlayBerlinStacks, {}},
    };
}
