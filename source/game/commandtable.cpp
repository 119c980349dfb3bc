#include "source/game/commandtable.h"

#include "morvanelib/lobby/lobbymessagetable.h"
#include "morvanelib/net/commandregistry.h"
#include "morvanelib/net/largefilecommands.h"
#include "source/ai/preparewarcommand.h"
#include "source/ai/theatrecommands.h"
#include "source/country/cancelmissioncommand.h"
#include "source/country/chatbuffer.h"
#include "source/country/countrycommands.h"
#include "source/country/createunitcommand.h"
#include "source/country/deployunitcommand.h"
#include "source/country/mobilizecommand.h"
#include "source/country/policycommands.h"
#include "source/country/researchcommands.h"
#include "source/country/slidercommands.h"
#include "source/country/spycommands.h"
#include "source/country/templatecommands.h"
#include "source/country/theatreplancommand.h"
#include "source/country/vassalcommands.h"
#include "source/diplomacy/diplomaticactioncommand.h"
#include "source/economy/convoycommands.h"
#include "source/economy/productioncommands.h"
#include "source/events/executedecisioncommand.h"
#include "source/events/selecteventoptioncommand.h"
#include "source/game/automationcommand.h"
#include "source/game/clockcommands.h"
#include "source/game/consolecheatcommand.h"
#include "source/game/controlcommands.h"
#include "source/game/playercommands.h"
#include "source/game/setupcommands.h"
#include "source/game/standincommand.h"
#include "source/map/conquercommand.h"
#include "source/units/hierarchycommands.h"
#include "source/units/leadercommands.h"
#include "source/units/organisationcommands.h"
#include "source/units/plancommands.h"
#include "source/units/transportcommands.h"
#include "source/units/unitcommands.h"

namespace
{

// Each row names the class that the type id stands for. The classes come
// with their parts of the game; until then a stand-in keeps the row's place.
constexpr CCommandTableEntry kCommands[] = {
    // Production and convoy commands
    {"constructbuilding", 394, kGameCommand}, // CConstructBuildingCommand
    {"buildunit", 670, kGameCommand}, // CConstructUnitCommand
    {"construct_single_unit", 1338, kGameCommand}, // CConstructSingleUnitCommand
    {"create_unit", 853, kGameCommand}, // CCreateUnitCommand
    {"cancel_unit", 1499, kGameCommand}, // CCancelUnitConstructionCommand
    {"priority", 138, kGameCommand}, // CChangePriorityCommand
    {"deploy_unit", 1150, kGameCommand}, // CDeployUnitCommand
    {"construct_convoy", 1192, kGameCommand}, // CConstructConvoyCommand
    {"create_convoy", 1188, kGameCommand}, // CCreateConvoyCommand
    {"cancel_convoy", 1189, kGameCommand}, // CCancelConvoyCommand
    {"modify_escorts", 1186, kGameCommand}, // CChangeEscortsInConvoyCommand
    {"modify_transports", 1187, kGameCommand}, // CChangeTransportsInConvoyCommand
    {"change_resources_in_convoy", 1190, kGameCommand}, // CChangeResourcesInConvoyCommand
    {"auto_supply_convoy", 1329, kGameCommand}, // CToggleAutoSupplyConvoysCommand
    {"auto_resource_convoy", 1330, kGameCommand}, // CToggleAutoResourceConvoysCommand
    {"auto_maintain_convoy", 1328, kGameCommand}, // CToggleAutoMaintainConvoysCommand
    // Country commands
    {"createvassal", 790, kGameCommand}, // CCreateVassalCommand
    {"liberate_country", 1381, kGameCommand}, // CLiberateCountryCommand
    {"change_province_name", 1473, kGameCommand}, // CChangeProvinceNameCommand
    {"change_minister", 1647, kGameCommand}, // CChangeMinisterCommand
    {"alter_theatre_command", 1724, kGameCommand}, // CAlterTheatreCommand
    {"add_theatre_command", 1725, kGameCommand}, // CAddTheatreCommand
    {"remove_theatre_command", 1726, kGameCommand}, // CRemoveTheatreCommand
    {"change_law", 1332, kGameCommand}, // CChangeLawCommand
    {"change_occupation_policy", 1348, kGameCommand}, // CChangeOccupationPolicyCommand
    {"mobilize", 1353, kGameCommand}, // CToggleMobilizationCommand
    {"change_template", 1377, kGameCommand}, // CChangeTemplateCommand
    {"ai_ministers", 1826, kGameCommand}, // CSetAutomationCommand
    {"plan_theatres_command", 1850, kGameCommand}, // CPlanTheatresCommand
    // Research and slider commands
    {"change_investment", 662, kGameCommand}, // CChangeInvestmentCommand
    {"change_leadership", 1129, kGameCommand}, // CChangeLeadershipCommand
    {"start_research", 1131, kGameCommand}, // CStartResearchCommand
    {"stop_research", 1132, kGameCommand}, // CStopResearchCommand
    {"change_tech_priority", 1383, kGameCommand}, // CChangeTechPriorityCommand
    {"slider_lock_command", 1849, kGameCommand}, // CSetSliderLockCommand
    // Espionage and policy commands
    {"spy_priority", 1680, kGameCommand}, // CChangeSpyPriority
    {"spy_mission", 1682, kGameCommand}, // CChangeSpyMission
    {"changefog", 687, kGameCommand}, // CChangeFoG
    {"execute_rebel_acceptance_command", 1527, kGameCommand}, // CExecuteRebelAcceptanceCommand
    // Leader commands
    {"create_leader", 566, kGameCommand}, // CCreateLeaderCommand
    {"assign_leader", 876, kGameCommand}, // CAssignLeaderCommand
    {"promote_leader", 1372, kGameCommand}, // CPromoteLeaderCommand
    {"auto_assign_leaders", 1390, kGameCommand}, // CToggleAutoAssignLeadersCommand
    // Unit commands
    {"move_order", 539, kGameCommand}, // CMoveCommand
    {"cancel_movement", 554, kGameCommand}, // CCancelMovementCommand
    {"disband_unit", 841, kGameCommand}, // CDisbandCommand
    {"disband_regiment", 842, kGameCommand}, // CDisbandRegimentCommand
    {"merge_units", 843, kGameCommand}, // CMergeCommand
    {"reinforce", 844, kGameCommand}, // CReinforceCommand
    {"transfer_subunit", 845, kGameCommand}, // CTransferSubUnitCommand
    {"rename_unit", 861, kGameCommand}, // CRenameUnitCommand
    {"rename_sub_unit", 862, kGameCommand}, // CRenameSubUnitCommand
    {"attach_unit", 1153, kGameCommand}, // CAttachUnitCommand
    {"detach_unit", 1154, kGameCommand}, // CDetachUnitCommand
    {"create_higher", 1155, kGameCommand}, // CCreateHigherCommand
    {"create_new_hq", 1753, kGameCommand}, // CCreateNewHQCommand
    {"set_command_level", 1746, kGameCommand}, // CSetCommandLevel
    {"set_order", 1197, kGameCommand}, // CSetOrderCommand
    {"toggle_reinforce", 1252, kGameCommand}, // CToggleReinforceCommand
    {"toggle_upgrade", 1253, kGameCommand}, // CToggleUpgradeCommand
    {"toggle_prioritize", 1251, kGameCommand}, // CTogglePrioritizeCommand
    {"unload_unit", 1250, kGameCommand}, // CUnloadArmyCommand
    {"load_unit", 1249, kGameCommand}, // CLoadArmyCommand
    {"unload_from_plane", 1336, kGameCommand}, // CUnloadFromPlaneCommand
    {"load_on_plane", 1335, kGameCommand}, // CLoadOnPlaneCommand
    {"unit_plan_command", 1716, kGameCommand}, // CUnitPlanCommand
    {"activate_unit_plan_command", 1717, kGameCommand}, // CActivateUnitPlanCommand
    {"set_plan_ops_area_command", 1721, kGameCommand}, // CSetPlanOpsAreaCommand
    {"set_plan_objectives_command", 1722, kGameCommand}, // CSetPlanObjectivesCommand
    {"toggle_plan_objective_command", 1748, kGameCommand}, // CTogglePlanObjectiveCommand
    {"set_plan_attributes_command", 1718, kGameCommand}, // CSetPlanAttributesCommand
    {"set_plan_axis_command", 1719, kGameCommand}, // CSetPlanAxisCommand
    {"set_plan_forces_command", 1720, kGameCommand}, // CSetPlanForcesCommand
    {"set_plan_transport_state_command", 1762, kGameCommand}, // CSetPlanTransportStateCommand
    {"set_ai_param_command", 1764, kGameCommand}, // CSetAIParamCommand
    {"send_expedition_command", 1765, kGameCommand}, // CSendExpeditionCommand
    // Province conquest
    {"conquercommand", 436, kGameCommand}, // CConquerProvinceCommand
    // Decisions, events and diplomacy
    {"execute_decision_command", 1512, kGameCommand}, // CExecuteDecisionCommand
    {"select_event_option", 797, kGameCommand}, // CSelectEventOptionCommand
    {"diplomaticactioncommand", 692, kGameCommand}, // CDiplomaticActionCommand
    // The AI's prepared wars
    {"war_with", 954, kGameCommand}, // CPrepareWarCommand
    // Game-flow and control commands
    {"set_controller", 850, kSessionCommand}, // CSetCountryControllerCommand
    {"clear_all_controllers", 851, kSessionCommand}, // CClearAllControllersCommand
    {"startgame", 856, kSessionCommand}, // CStartGame
    {"quit", 857, kSessionCommand}, // CQuit
    {"selectbookmark", 406, kSessionCommand}, // CSelectBookmark
    {"clearbookmark", 407, kSessionCommand}, // CClearBookmark
    {"resetgame", 413, kSessionCommand}, // CResetGame
    {"setgameplayoptions", 1469, kSessionCommand}, // CSetGamePlayOptions
    {"sethistoricaldate", 855, kSessionCommand}, // CSetHistoryDate
    {"addplayer", 866, kSessionCommand}, // CAddPlayer
    {"ai_will_do", 977, kGameCommand}, // CStartAICommand
    {"playerconnected", 870, kSessionCommand}, // CPlayerConnected
    {"setrandom", 874, kSessionCommand}, // CSetRandomSeed
    {"pausegame", 875, kSessionCommand}, // CPauseGame
    {"doautosave", 964, kGameCommand}, // CAutosave
    {"console_cheat", 1840, kGameCommand}, // CConsoleCheatCommand
    // Mission cancellation
    {"cancel_mission_command", 1598, kGameCommand}, // CCancelMissionCommand
    // Clock commands
    {"daily_tick", 596, kGameCommand}, // CHourlyTickCommand
    {"increase_game_speed", 601, kGameCommand}, // CIncreaseGameSpeedCommand
    {"decrease_game_speed", 602, kGameCommand}, // CDecreaseGameSpeedCommand
    // Chat
    {"chatmessage", 331, kGameCommand}, // CChatMessageCommand
    {"writetochatbuffer", 329, kSessionCommand}, // CChatBuffer::CWriteToChatBuffer
    // Large-file transfer messages
    {"starttransfer", 344, kMessage}, // CStartFileTransfer
    {"sendchunk", 345, kMessage}, // CSendChunk
    {"chunkreceived", 346, kSessionCommand}, // CChunkReceived
    // Lobby messages
    {"requestlogin", 210, kLobbyMessage}, // CMetaserverRequestLogin
    {"ingamelogin", 247, kLobbyMessage}, // CMetaserverInGameLogin
    {"loginresponce", 211, kLobbyMessage}, // CMetaserverLoginResponse
    {"logout", 215, kLobbyMessage}, // CMetaserverLogout
    {"request", 219, kLobbyMessage}, // CMetaserverListRequest
    {"channellistreply", 218, kLobbyMessage}, // CMetaserverChannelListReply
    {"channeluserlist", 234, kLobbyMessage}, // CMetaserverChannelUserList
    {"joinchannel", 222, kLobbyMessage}, // CMetaserverJoinChannel
    {"message", 225, kLobbyMessage}, // CMetaserverChatMessage
    {"distributechat", 227, kLobbyMessage}, // CMetaserverDistributeChat
    {"chatuserschange", 236, kLobbyMessage}, // CMetaserverChatUsersChange
    {"gamelist", 238, kLobbyMessage}, // CMetaserverGameList
    {"announce", 239, kLobbyMessage}, // CMetaserverAnnounceGame
    {"announcedone", 244, kLobbyMessage}, // CMetaserverAnnounceDone
    {"removegame", 241, kLobbyMessage}, // CMetaserverRemoveGame
    {"joingame", 242, kLobbyMessage}, // CMetaserverJoinGame
    {"launch", 245, kLobbyMessage}, // CMetaserverLaunch
    {"gamelaunched", 246, kLobbyMessage}, // CMetaserverGameLaunched
    {"keepalive", 248, kLobbyMessage}, // CMetaserverKeepAlive
    {"updategame", 249, kLobbyMessage}, // CMetaserverUpdateGame
    {"alluserlist", 251, kLobbyMessage}, // CMetaserverAllUserList
    {"finduser", 252, kLobbyMessage}, // CMetaserverFindUser
    {"finduserresponce", 253, kLobbyMessage}, // CMetaserverFindUserResponse
    {"banuser", 254, kLobbyMessage}, // CMetaserverBanUser
    {"notconnected", 255, kLobbyMessage}, // CMetaserverNotConnected
    {"motd", 256, kLobbyMessage}, // CMetaserverMotd
    {"updategamestatus", 257, kLobbyMessage}, // CMetaserverUpdateGameStatus
    {"requeststartown", 281, kLobbyMessage}, // CMetaserverRequestStartOwn
    {"startown", 282, kLobbyMessage}, // CMetaserverStartOwn
    {"changeowner", 283, kLobbyMessage}, // CMetaserverChangeOwner
    {"requestusersgames", 303, kLobbyMessage}, // CMetaserverRequestUsersGames
    {"requestgame", 304, kLobbyMessage}, // CMetaserverRequestGame
    {"sendgame", 305, kLobbyMessage}, // CMetaserverSendGame
};

} // namespace

// The view points into kCommands, which is constant and lives as long as the program, so callers
// may keep it and have nothing to free. It can be read before RegisterAllCommands runs, since the
// rows are compile-time constants.
std::span<const CCommandTableEntry> GetCommandTable()
{
    // The span takes its length from the array type, so an added or removed row changes the count
    // here without another edit.
    return kCommands;
}

namespace
{

std::unique_ptr<CCommand> MakePrototype(const CCommandTableEntry& entry)
{
    // The labels are the classes' own kType constants, so the numbers in the table must agree with
    // them. If the row "daily_tick" held 597 instead of 596, it would pass by CHourlyTickCommand
    // and reach the default branch without a compile error. Two classes with the same kType, on
    // the other hand, do not compile, because a switch may not repeat a label. The order of the
    // cases has no effect on the choice.
    switch (entry.type) {
    // The ten cases from here to CAddPlayer belong to rows marked kSessionCommand. That mark does
    // not reach the objects built here: a command answers through its own IsSessionCommand, so the
    // table's kind and the class have to be kept in agreement by hand.
    case CSetCountryControllerCommand::kType:
        return std::make_unique<CSetCountryControllerCommand>();
    case CClearAllControllersCommand::kType:
        return std::make_unique<CClearAllControllersCommand>();
    case CStartGame::kType:
        return std::make_unique<CStartGame>();
    case CQuit::kType:
        return std::make_unique<CQuit>();
    case CSelectBookmark::kType:
        return std::make_unique<CSelectBookmark>();
    case CClearBookmark::kType:
        return std::make_unique<CClearBookmark>();
    case CResetGame::kType:
        return std::make_unique<CResetGame>();
    case CSetGamePlayOptions::kType:
        return std::make_unique<CSetGamePlayOptions>();
    case CSetHistoryDate::kType:
        return std::make_unique<CSetHistoryDate>();
    case CAddPlayer::kType:
        return std::make_unique<CAddPlayer>();
    // Row 977, "ai_will_do", is a kGameCommand although its neighbours in the table are session
    // commands. CAutosave below is likewise a game command, listed straight after the session
    // command CPauseGame.
    case CStartAICommand::kType:
        return std::make_unique<CStartAICommand>();
    case CPlayerConnected::kType:
        return std::make_unique<CPlayerConnected>();
    case CSetRandomSeed::kType:
        return std::make_unique<CSetRandomSeed>();
    case CPauseGame::kType:
        return std::make_unique<CPauseGame>();
    case CAutosave::kType:
        return std::make_unique<CAutosave>();
    // The row calls this command "daily_tick", but one execution runs a single hour; what ties the
    // two together is the number 596 on both sides. The prototype is built with a seed of -1, and
    // real values arrive through ReadField or the two-argument constructor.
    case CHourlyTickCommand::kType:
        return std::make_unique<CHourlyTickCommand>();
    // This class and the next share CGameSpeedCommand and differ in the step their constructors
    // pass, 1 for type 601 and -1 for type 602. The step is not among the written fields, so the
    // type number alone tells faster from slower when a command is read back.
    case CIncreaseGameSpeedCommand::kType:
        return std::make_unique<CIncreaseGameSpeedCommand>();
    case CDecreaseGameSpeedCommand::kType:
        return std::make_unique<CDecreaseGameSpeedCommand>();
    case CConquerProvinceCommand::kType:
        return std::make_unique<CConquerProvinceCommand>();
    case CDeployUnitCommand::kType:
        return std::make_unique<CDeployUnitCommand>();
    case CConstructBuildingCommand::kType:
        return std::make_unique<CConstructBuildingCommand>();
    // The keyword in the table is "buildunit" (670), while CConstructSingleUnitCommand has
    // "construct_single_unit" (1338) and CCreateUnitCommand, further down, has "create_unit"
    // (853). Giving one of these rows another's number would build the other class twice and leave
    // its own without a prototype.
    case CConstructUnitCommand::kType:
        return std::make_unique<CConstructUnitCommand>();
    case CConstructSingleUnitCommand::kType:
        return std::make_unique<CConstructSingleUnitCommand>();
    case CConstructConvoyCommand::kType:
        return std::make_unique<CConstructConvoyCommand>();
    case CCancelUnitConstructionCommand::kType:
        return std::make_unique<CCancelUnitConstructionCommand>();
    // Its keyword is the bare word "priority", number 138. The technology and spy priorities are
    // separate commands with their own numbers, 1383 and 1680.
    case CChangePriorityCommand::kType:
        return std::make_unique<CChangePriorityCommand>();
    case CCreateConvoyCommand::kType:
        return std::make_unique<CCreateConvoyCommand>();
    case CCancelConvoyCommand::kType:
        return std::make_unique<CCancelConvoyCommand>();
    // The keywords for this class and the next are "modify_escorts" (1186) and "modify_transports"
    // (1187), although both class names say Change. The number, not the wording, makes the match.
    case CChangeEscortsInConvoyCommand::kType:
        return std::make_unique<CChangeEscortsInConvoyCommand>();
    case CChangeTransportsInConvoyCommand::kType:
        return std::make_unique<CChangeTransportsInConvoyCommand>();
    case CChangeResourcesInConvoyCommand::kType:
        return std::make_unique<CChangeResourcesInConvoyCommand>();
    // The three automatic convoy switches are separate types rather than one type with a field:
    // 1329 for supply, 1330 for resources and 1328 for maintenance. The numbers do not follow the
    // order of the rows, so pair a row with its case by the class name beside it.
    case CToggleAutoSupplyConvoysCommand::kType:
        return std::make_unique<CToggleAutoSupplyConvoysCommand>();
    case CToggleAutoResourceConvoysCommand::kType:
        return std::make_unique<CToggleAutoResourceConvoysCommand>();
    case CToggleAutoMaintainConvoysCommand::kType:
        return std::make_unique<CToggleAutoMaintainConvoysCommand>();
    case CStartFileTransfer::kType:
        return std::make_unique<CStartFileTransfer>();
    case CSendChunk::kType:
        return std::make_unique<CSendChunk>();
    case CChunkReceived::kType:
        return std::make_unique<CChunkReceived>();
    case CSelectEventOptionCommand::kType:
        return std::make_unique<CSelectEventOptionCommand>();
    case CDiplomaticActionCommand::kType:
        return std::make_unique<CDiplomaticActionCommand>();
    case CExecuteDecisionCommand::kType:
        return std::make_unique<CExecuteDecisionCommand>();
    case CChangeMinisterCommand::kType:
        return std::make_unique<CChangeMinisterCommand>();
    case CChangeLawCommand::kType:
        return std::make_unique<CChangeLawCommand>();
    case CChangeOccupationPolicyCommand::kType:
        return std::make_unique<CChangeOccupationPolicyCommand>();
    case CChangeInvestmentCommand::kType:
        return std::make_unique<CChangeInvestmentCommand>();
    case CChangeLeadershipCommand::kType:
        return std::make_unique<CChangeLeadershipCommand>();
    case CStartResearchCommand::kType:
        return std::make_unique<CStartResearchCommand>();
    case CStopResearchCommand::kType:
        return std::make_unique<CStopResearchCommand>();
    case CChangeTechPriorityCommand::kType:
        return std::make_unique<CChangeTechPriorityCommand>();
    case CChangeSpyPriority::kType:
        return std::make_unique<CChangeSpyPriority>();
    case CChangeSpyMission::kType:
        return std::make_unique<CChangeSpyMission>();
    case CToggleMobilizationCommand::kType:
        return std::make_unique<CToggleMobilizationCommand>();
    case CCreateVassalCommand::kType:
        return std::make_unique<CCreateVassalCommand>();
    case CLiberateCountryCommand::kType:
        return std::make_unique<CLiberateCountryCommand>();
    case CChangeFoG::kType:
        return std::make_unique<CChangeFoG>();
    case CExecuteRebelAcceptanceCommand::kType:
        return std::make_unique<CExecuteRebelAcceptanceCommand>();
    case CCancelMissionCommand::kType:
        return std::make_unique<CCancelMissionCommand>();
    case CChangeTemplateCommand::kType:
        return std::make_unique<CChangeTemplateCommand>();
    case CChangeProvinceNameCommand::kType:
        return std::make_unique<CChangeProvinceNameCommand>();
    case CCreateUnitCommand::kType:
        return std::make_unique<CCreateUnitCommand>();
    // The theatre rows run alter 1724, add 1725, remove 1726, while the cases run add, remove,
    // alter. The result is the same, since a label is matched by value.
    case CAddTheatreCommand::kType:
        return std::make_unique<CAddTheatreCommand>();
    case CRemoveTheatreCommand::kType:
        return std::make_unique<CRemoveTheatreCommand>();
    case CAlterTheatreCommand::kType:
        return std::make_unique<CAlterTheatreCommand>();
    case CMoveCommand::kType:
        return std::make_unique<CMoveCommand>();
    case CDisbandCommand::kType:
        return std::make_unique<CDisbandCommand>();
    case CSetOrderCommand::kType:
        return std::make_unique<CSetOrderCommand>();
    case CSetPlanAxisCommand::kType:
        return std::make_unique<CSetPlanAxisCommand>();
    case CCancelMovementCommand::kType:
        return std::make_unique<CCancelMovementCommand>();
    // Loading has two pairs of commands: "load_unit" (1249) and "unload_unit" (1250) make the army
    // pair, and "load_on_plane" (1335) and "unload_from_plane" (1336) make the plane pair. The
    // first two keywords say unit where the classes say army.
    case CLoadArmyCommand::kType:
        return std::make_unique<CLoadArmyCommand>();
    case CUnloadArmyCommand::kType:
        return std::make_unique<CUnloadArmyCommand>();
    case CLoadOnPlaneCommand::kType:
        return std::make_unique<CLoadOnPlaneCommand>();
    case CUnloadFromPlaneCommand::kType:
        return std::make_unique<CUnloadFromPlaneCommand>();
    case CSendExpeditionCommand::kType:
        return std::make_unique<CSendExpeditionCommand>();
    case CDisbandRegimentCommand::kType:
        return std::make_unique<CDisbandRegimentCommand>();
    case CMergeCommand::kType:
        return std::make_unique<CMergeCommand>();
    case CReinforceCommand::kType:
        return std::make_unique<CReinforceCommand>();
    case CRenameUnitCommand::kType:
        return std::make_unique<CRenameUnitCommand>();
    case CRenameSubUnitCommand::kType:
        return std::make_unique<CRenameSubUnitCommand>();
    case CToggleReinforceCommand::kType:
        return std::make_unique<CToggleReinforceCommand>();
    case CToggleUpgradeCommand::kType:
        return std::make_unique<CToggleUpgradeCommand>();
    case CTogglePrioritizeCommand::kType:
        return std::make_unique<CTogglePrioritizeCommand>();
    case CSetCommandLevel::kType:
        return std::make_unique<CSetCommandLevel>();
    case CAttachUnitCommand::kType:
        return std::make_unique<CAttachUnitCommand>();
    case CDetachUnitCommand::kType:
        return std::make_unique<CDetachUnitCommand>();
    case CTransferSubUnitCommand::kType:
        return std::make_unique<CTransferSubUnitCommand>();
    case CCreateHigherCommand::kType:
        return std::make_unique<CCreateHigherCommand>();
    case CCreateNewHQCommand::kType:
        return std::make_unique<CCreateNewHQCommand>();
    // Each part of a plan is edited by a type of its own, with its own row and case: forces 1720,
    // ops area 1721 and objectives 1722, for instance. The axis, 1719, belongs to the same group
    // in the table but has its case further up, after CSetOrderCommand, which makes no difference
    // to the choice.
    case CUnitPlanCommand::kType:
        return std::make_unique<CUnitPlanCommand>();
    case CActivateUnitPlanCommand::kType:
        return std::make_unique<CActivateUnitPlanCommand>();
    case CSetPlanAttributesCommand::kType:
        return std::make_unique<CSetPlanAttributesCommand>();
    case CSetPlanForcesCommand::kType:
        return std::make_unique<CSetPlanForcesCommand>();
    case CSetPlanOpsAreaCommand::kType:
        return std::make_unique<CSetPlanOpsAreaCommand>();
    case CSetPlanObjectivesCommand::kType:
        return std::make_unique<CSetPlanObjectivesCommand>();
    case CTogglePlanObjectiveCommand::kType:
        return std::make_unique<CTogglePlanObjectiveCommand>();
    case CSetPlanTransportStateCommand::kType:
        return std::make_unique<CSetPlanTransportStateCommand>();
    case CSetAIParamCommand::kType:
        return std::make_unique<CSetAIParamCommand>();
    case CCreateLeaderCommand::kType:
        return std::make_unique<CCreateLeaderCommand>();
    case CAssignLeaderCommand::kType:
        return std::make_unique<CAssignLeaderCommand>();
    case CPromoteLeaderCommand::kType:
        return std::make_unique<CPromoteLeaderCommand>();
    case CToggleAutoAssignLeadersCommand::kType:
        return std::make_unique<CToggleAutoAssignLeadersCommand>();
    // The written names give little hint of this class and the next: "war_with" (954) makes
    // CPrepareWarCommand and "ai_ministers" (1826) makes CSetAutomationCommand.
    case CPrepareWarCommand::kType:
        return std::make_unique<CPrepareWarCommand>();
    case CSetAutomationCommand::kType:
        return std::make_unique<CSetAutomationCommand>();
    case CChatMessageCommand::kType:
        return std::make_unique<CChatMessageCommand>();
    // The class is nested in CChatBuffer, so both the label and the constructor call need the
    // outer name. Its row, 329, is a session command, while CChatMessageCommand, 331, is a game
    // command.
    case CChatBuffer::CWriteToChatBuffer::kType:
        return std::make_unique<CChatBuffer::CWriteToChatBuffer>();
    case CConsoleCheatCommand::kType:
        return std::make_unique<CConsoleCheatCommand>();
    case CSetSliderLockCommand::kType:
        return std::make_unique<CSetSliderLockCommand>();
    case CPlanTheatresCommand::kType:
        return std::make_unique<CPlanTheatresCommand>();
    // Every row outside the lobby group names a class that has a case above, so with matching
    // numbers the lobby rows are the ones that come here.
    default:
        if (std::unique_ptr<CCommand> message = CreateLobbyMessage(entry.type))
            return message;
        return std::make_unique<CStandInCommand>(entry.type, entry.kind == kMessage, entry.kind != kGameCommand);
    }
}

} // namespace

// Call it before any schedule or save is read. Both are read through CreateCommandByType, and a
// key that yields no command is logged and passed over by CCommandSchedule::Load, but counts as
// unexpected in CCommandsInFlight::ReadField.
void RegisterAllCommands()
{
    // The rows are taken in table order and each prototype is handed over to the registry, so
    // nothing is kept here. Since MakePrototype returns an object for whatever row it gets, there
    // is one registration per row, and two rows with the same number would register twice under
    // it.
    for (const CCommandTableEntry& entry : kCommands)
        RegisterCommandPrototype(MakePrototype(entry));
}
