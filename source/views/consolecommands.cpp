/*
 * Decides what a console line does, by its first word, and carries it out. RunConsoleWords applies
 * the multiplayer refusal, answers help, passes cheats to RunCheat and looks up the rest in
 * kLocalCommands. Cheats become command objects that go through the session when there is one,
 * while the local commands act directly on this machine's graphics, windows, settings and Lua
 * state. Handlers share one signature and answer through the reply callback; several stay silent
 * on success. State that outlasts a line sits in the map rendering options, in the switches of
 * GetConsoleSwitches and in the handle behind DebugWindow.
 */
#include "source/views/consolecommands.h"

#include <algorithm>
#include <memory>

#include "morvanelib/graphics/3dobject.h"
#include "morvanelib/graphics/3dobjecttype.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/lua/luainterface.h"
#include "morvanelib/lua/reload.h"
#include "morvanelib/net/session.h"
#include "morvanelib/tokens/color.h"
#include "source/app/fullscreen.h"
#include "source/app/ingameidler.h"
#include "source/app/kovgraphics.h"
#include "source/app/kovidler.h"
#include "source/config/settings.h"
#include "source/country/country.h"
#include "source/game/cheatswitches.h"
#include "source/game/consolecheatcommand.h"
#include "source/game/gamestate.h"
#include "source/render/graphicalmap.h"
#include "source/render/provincemanager.h"

namespace
{

using CWords = std::vector<CString>;

// These two bits lie far above 0x400, the highest in kLayers, so they share the same layer mask
// without touching a layer listed there.
constexpr int kLinesLayerBit = 1 << 24;
constexpr int kInfoLayerBit = 1 << 25;
constexpr int kShadowDumpSeriesLength = 10;
constexpr const char* kRule = "----------------------------------\n";
// Actors stand in the map's object layer, drawn near the ground and
// casting shadows.
constexpr int kActorLayer = 0;
// Positions count from the command word at 0. In "spawnactor soldier 12 idle rifle cap" the type
// is word 1, the province 2, the animation 3, the gun 4 and the hat 5.
constexpr std::size_t kAnimationWord = 3;
constexpr std::size_t kGunWord = 4;
constexpr std::size_t kHatWord = 5;
// The actor's own type, then its gun and hat when named.
constexpr std::size_t kActorTypeWords[] = {1, kGunWord, kHatWord};

// The label is what the report prints, the name is what the typed word is compared with, and the
// bit is its place in the active layer mask.
struct CLayer
{
    const char* label;
    const char* name;
    int bit;
};

// Names must be in capitals, because RunRender raises the typed word to capitals before comparing.
// Bits need not be contiguous: 0x4 has no entry and so is neither reported nor toggled by name.
constexpr CLayer kLayers[] = {
    {"Trees", "TREES", 0x1},       {"Borders", "BORDERS", 0x2},
    {"Text", "TEXT", 0x8},         {"Overlay", "OVERLAY", 0x10},
    {"Objects", "OBJECTS", 0x20},  {"MapObjects", "MAPOBJECTS", 0x40},
    {"Rivers", "RIVERS", 0x80},    {"Water", "WATER", 0x100},
    {"WaterBorders", "WATERBORDERS", 0x200}, {"Effects", "EFFECTS", 0x400},
};

// Gives an empty string past the end, so a caller may read an optional word before it has checked
// the count.
CString Word(const CWords& words, std::size_t index)
{
    return index < words.size() ? words[index] : CString();
}

// Index 0 is the null tag's, which names no country.
CCountry* FindCountry(const CString& word)
{
    const CCountryTag tag = LookupCountryTag(word);
    return tag.IsNull() ? nullptr : tag.GetCountry();
}

bool IsMultiplayer()
{
    // Without a current idler the answer is no, so the multiplayer refusal does not apply.
    const CKovIdler* idler = GetCurrentIdler();
    return idler != nullptr && idler->IsMultiplayer();
}

// The handle of the window opened from the console; 0 for none.
int& DebugWindow()
{
    // Handed out by reference so that callers can store a new handle. There is room for one, which
    // is why RunWindow closes the former window before it opens another.
    static int window = 0;
    return window;
}

// Through the session, so that every machine runs it in tick order; a game
// without a session runs it here and now.
void PostCheat(std::unique_ptr<CConsoleCheatCommand> command)
{
    CKovIdler* idler = GetCurrentIdler();
    if (idler != nullptr && idler->GetSession() != nullptr) {
        // release() gives up ownership here, so the command must not be used after this call.
        idler->GetSession()->PostCommand(command.release());
        return;
    }
    // Without a session the command is checked and run on the spot, and the unique_ptr frees it on
    // return.
    if (command->IsValid())
        command->Execute();
}

// Create reports failure through a null command and explains it in refusal. When the explanation
// is empty too, the line ends without an answer.
void RunCheat(const CWords& words, const CConsoleReply& reply)
{
    CString refusal;
    const CCurrentGameState& state = GetCurrentGameState();
    std::unique_ptr<CConsoleCheatCommand> command =
        CConsoleCheatCommand::Create(words, state.GetPlayerCountry(), GetLocalMachineId(), refusal);
    if (command)
        PostCheat(std::move(command));
    else if (!refusal.IsEmpty())
        reply(refusal);
}

void RunLua(const CWords& words, const CConsoleReply&)
{
    if (words.size() < 2)
        return;
    CString chunk;
    for (std::size_t index = 1; index < words.size(); ++index)
        chunk += words[index];
    GetLuaState(0)->RunString(chunk);
}

void CloseDebugWindow()
{
    CKovIdler* idler = GetCurrentIdler();
    if (DebugWindow() != 0 && idler != nullptr)
        idler->CloseWindow(DebugWindow());
    // The handle is forgotten even when there is no idler to close the window, so it is never
    // passed to a later one.
    DebugWindow() = 0;
}

void RunWindow(const CWords& words, const CConsoleReply& reply)
{
    if (words.size() < 2) {
        reply("Valid commands are: open  close");
        return;
    }
    if (words[1] == "close") {
        CloseDebugWindow();
        return;
    }
    CKovIdler* idler = GetCurrentIdler();
    if (words[1] != "open" || words.size() < 3 || idler == nullptr) {
        reply("Valid commands are: open <windowName> close");
        return;
    }
    // This happens before the new name has been tried, so an open that fails still closes the
    // window opened earlier.
    CloseDebugWindow();
    DebugWindow() = idler->CreateChildWindow(words[2]);
    if (DebugWindow() == 0)
        reply("Couldn't find that window.");
    else
        idler->ShowWindow(DebugWindow());
}

void RunReload(const CWords& words, const CConsoleReply& reply)
{
    if (words.size() < 2)
        reply("Valid arguments are: file");
    else if (ReloadFile(words[1]))
        reply(words[1] + " reloaded!");
    else
        reply("Failure reload file");
}

bool ReloadMapEffects()
{
    CKovIdler* idler = GetCurrentIdler();
    CGraphicalMap* map = idler != nullptr ? idler->GetGraphicalMap() : nullptr;
    if (map == nullptr)
        return false;
    map->GetProvinceManager().ReloadEffects();
    return true;
}

// Effects loaded by their bare name are found again under the effects'
// folder.
bool ReloadNamedEffect(const CString& name)
{
    CGraphics* graphics = GetGraphics();
    if (graphics == nullptr)
        return false;
    CEffectHandler& effects = graphics->GetEffectHandler();
    // The second path is tried only if the first fails: "water.fx" is looked up as it stands, then
    // as "gfx\FX\water.fx".
    return effects.ReloadEffect(name, graphics->GetDevice()) ||
           effects.ReloadEffect("gfx\\FX\\" + name, graphics->GetDevice());
}

// The word "map" is taken as a keyword and reloads the province manager's effects, so an effect of
// that bare name cannot be reached here.
void RunReloadEffect(const CWords& words, const CConsoleReply& reply)
{
    if (words.size() < 2)
        reply("Valid arguments are: effect_name");
    else if (words[1] == "map")
        reply(ReloadMapEffects() ? "Map reloaded!" : "Reload failed");
    else
        reply(ReloadNamedEffect(words[1]) ? words[1] + " reloaded!" : CString("Reload failed"));
}

void RunReloadTexture(const CWords& words, const CConsoleReply& reply)
{
    CGraphics* graphics = GetGraphics();
    if (words.size() < 2)
        reply("Valid arguments are: texture_name");
    else if (graphics != nullptr && graphics->GetTextureHandler().ReloadTextureByName(words[1]))
        reply(words[1] + " reloaded!");
    else
        reply("Reload failed");
}

// Keeps "view" a known word that does nothing; without its row in the table the line would be
// answered as an unknown command.
void RunNothing(const CWords&, const CConsoleReply&)
{
}

// Gives null when there is no current idler and also when it is of another kind, so callers use
// one test for both.
CInGameIdler* GetInGameIdler()
{
    return dynamic_cast<CInGameIdler*>(GetCurrentIdler());
}

// Alone it opens the first page, with a number that page (from 1), with
// "reload" it reads the tutorial's layouts again and leaves the open one.
void RunTutorial(const CWords& words, const CConsoleReply&)
{
    if (words.size() >= 2 && words[1] == "reload") {
        ReloadFile("interface/tutorial.gui");
        return;
    }
    if (CInGameIdler* idler = GetInGameIdler())
        idler->StartTutorial(true, words.size() >= 2 ? words[1].ToInt() : 1);
}

void ReportRenderLayers(const CConsoleReply& reply)
{
    const int active = GetSettings()->GetMapRenderingOptions().GetActiveLayers();
    reply(CString(kRule) + "Render options:\n");
    // Each layer is reported by its own bit: a mask of 0x3 prints yes for Trees and Borders and no
    // for the rest.
    for (const CLayer& layer : kLayers)
        reply(CString("\t\t") + layer.label + ":\t" + ((active & layer.bit) ? "yes\n" : "no\n"));
    reply(kRule);
}

// Reached from RunDebug with "debug render", so there are at least two words. With exactly two it
// reports; otherwise words[2] exists and names the layer to toggle. A name that matches no entry
// changes nothing and gets no answer.
void RunRender(const CWords& words, const CConsoleReply& reply)
{
    if (words.size() == 2) {
        ReportRenderLayers(reply);
        return;
    }
    CString name = words[2];
    name.ToUpper();
    for (const CLayer& layer : kLayers) {
        if (name == layer.name)
            GetSettings()->GetMapRenderingOptions().ToggleLayers(layer.bit);
    }
}

void RunColor(const CWords& words, const CConsoleReply& reply)
{
    // The count includes "debug" and "color" themselves, as in "debug color TAG 255 128 0": the
    // tag is word 2 and the channels are words 3 to 5.
    if (words.size() != 6) {
        reply("6 arguments needed");
        return;
    }
    CCountry* country = FindCountry(words[2]);
    if (country == nullptr) {
        reply("Invalid Tag");
        return;
    }
    // Maps 0 to 255 onto 0 to 1, so 255 gives 1.0 and 128 about 0.502. The cast makes it a float
    // division; with integers 128 / 255 would be 0.
    const auto channel = [&](std::size_t index) { return static_cast<float>(words[index].ToInt()) / 255.0f; };
    country->SetColor(0, CColor(channel(3), channel(4), channel(5), 1.0f));
    const CKovIdler* idler = GetCurrentIdler();
    // The map shows the new colour only once its colours are applied again, so the current map
    // mode is set anew. A map that is not null implies an idler, which makes its use inside the
    // block valid.
    if (CGraphicalMap* map = idler != nullptr ? idler->GetGraphicalMap() : nullptr) {
        map->ShowMapMode(idler->GetMapMode());
        map->ApplyMapModeColors();
    }
}

// Takes no colour of its own: it saves what the country holds, for instance after "debug color".
// The three words are "debug", "save" and the tag.
void RunSaveColor(const CWords& words, const CConsoleReply& reply)
{
    if (words.size() != 3) {
        reply("Wrong number of arguments");
        return;
    }
    CCountry* country = FindCountry(words[2]);
    if (country == nullptr)
        reply("Invalid Tag");
    else
        country->SaveColorToFile();
}

void LogTextures()
{
    CLogStream line(__FILE__, __LINE__, LOG_APPLICATION_DEBUG);
    if (CGraphics* graphics = GetGraphics()) {
        line << "Textures loaded: " << graphics->GetTextureHandler().GetTextureCount() << "\n"
             << graphics->LogVideoMemoryUsage();
    } else {
        line << "No graphics: no textures.\n";
    }
}

void ToggleWireframe(CConsoleSwitches& switches)
{
    CGraphics* graphics = GetGraphics();
    if (graphics == nullptr)
        return;
    // Flipped only after the graphics test, so the remembered state does not drift from what the
    // device was last told.
    switches.wireframe = !switches.wireframe;
    graphics->SetWireframe(switches.wireframe);
}

// Picks the subcommand from the second word. A missing or unknown one matches no branch and ends
// silently, as do the plain toggles.
void RunDebug(const CWords& words, const CConsoleReply& reply)
{
    const CString sub = Word(words, 1);
    CConsoleSwitches& switches = GetConsoleSwitches();
    CMapRenderingOptions& options = GetSettings()->GetMapRenderingOptions();
    if (sub == "lines") {
        options.ToggleLayers(kLinesLayerBit);
    } else if (sub == "shadow") {
        // The two shadow commands merely leave a count in the switches, 1 here and 10 for the
        // series; nothing is dumped during this call.
        switches.singleShadowDump = 1;
    } else if (sub == "shadows") {
        switches.shadowDumpSeries = kShadowDumpSeriesLength;
    } else if (sub == "info") {
        options.ToggleLayers(kInfoLayerBit);
    } else if (sub == "textures") {
        LogTextures();
        reply("Texture info has been written to the debug log.");
    } else if (sub == "spy") {
        reply(ToggleSuperiorEspionage() ? "superior espionage turned on." : "superior espionage turned off.");
    } else if (sub == "wireframe") {
        ToggleWireframe(switches);
    } else if (sub == "minzoom") {
        // The zoom level is read as a whole number and handed to the in-game camera. Outside a
        // game there is no such camera, and the command does nothing.
        if (words.size() < 3)
            reply("To few arguments. Add zoomlevel to.");
        else if (CInGameIdler* idler = GetInGameIdler())
            idler->GetMapCamera().SetMinZoom(static_cast<float>(words[2].ToInt()));
    } else if (sub == "render") {
        RunRender(words, reply);
    } else if (sub == "color") {
        RunColor(words, reply);
    } else if (sub == "save") {
        RunSaveColor(words, reply);
    }
}

bool IsActorType(CGraphics& graphics, const CString& name)
{
    return dynamic_cast<C3dObjectType*>(graphics.FindObjectType(name)) != nullptr;
}

// Checks the actor, the gun and the hat before the first is placed, so a wrong hat name does not
// leave an actor standing without it. Optional words that were not typed are skipped.
bool AreActorTypes(CGraphics& graphics, const CWords& words)
{
    for (std::size_t index : kActorTypeWords) {
        if (index < words.size() && !IsActorType(graphics, words[index]))
            return false;
    }
    return true;
}

void PlaceActor(CGraphicalMap& map, const CString& type, int provinceId)
{
    if (C3dObject* actor = map.GetGraphics().CreateObjectOfType(type, map.GetLayer(kActorLayer))) {
        // The object is attached to its province before it is shown, so it does not appear before
        // it has its place.
        map.AttachObjectToProvince(provinceId, *actor, false);
        actor->Show();
    }
}

// Models here have no named animations and no nodes: a gun or a hat stands
// where the actor stands.
void RunSpawnActor(const CWords& words, const CConsoleReply& reply)
{
    CGraphics* graphics = GetGraphics();
    const CKovIdler* idler = GetCurrentIdler();
    CGraphicalMap* map = idler != nullptr ? idler->GetGraphicalMap() : nullptr;
    // Read ahead of the word count test, which Word allows. Valid ids run from 1 to one below the
    // number of provinces: with 100 provinces, 1 to 99 pass, while 0 and 100 are refused.
    const int provinceId = Word(words, 2).ToInt();
    if (words.size() < 3) {
        reply("Syntax is spawnactor <actorname> <provinceid> [animation] [gun] [hat]");
    } else if (graphics == nullptr || map == nullptr) {
        reply("No map to place an actor on.");
    } else if (!AreActorTypes(*graphics, words)) {
        reply("No such actor type");
    } else if (provinceId <= 0 || provinceId >= GetCurrentGameState().GetNumProvinces()) {
        reply("Invalid province specified");
    } else {
        for (std::size_t index : kActorTypeWords) {
            if (index < words.size())
                PlaceActor(*map, words[index], provinceId);
        }
        // The animation word comes before the gun and the hat, so naming either of them brings
        // this reply too, after the objects have been placed.
        if (words.size() > kAnimationWord)
            reply("No animation " + words[kAnimationWord] + ": actors here have none.");
    }
}

// Three outcomes: in a game the views are made again, on another screen the reply says there are
// none, and without an idler nothing happens.
void RunReloadInterface(const CWords&, const CConsoleReply& reply)
{
    if (CInGameIdler* idler = GetInGameIdler())
        idler->CreateViews();
    else if (GetCurrentIdler() != nullptr)
        reply("This screen has no views to make again.");
}

void RunViewAi(const CWords&, const CConsoleReply&)
{
    // Sets the switch instead of flipping it, so giving the command twice leaves it on.
    GetConsoleSwitches().viewAi = true;
}

void RunFullScreen(const CWords&, const CConsoleReply& reply)
{
    if (CGraphics* graphics = GetGraphics())
        ToggleFullScreen(*graphics);
    else
        reply("No graphics device to switch.");
}

using CommandFunction = void (*)(const CWords&, const CConsoleReply&);

// Pairs a first word with its handler. Every handler must fit CommandFunction, which is why some
// take words or a reply that they do not use.
struct CLocalCommand
{
    const char* word;
    CommandFunction run;
};

// After the multiplayer test, in the order they are tested; the cheats
// come between them in their own table.
constexpr CLocalCommand kLocalCommands[] = {
    {"lua", RunLua},
    {"window", RunWindow},
    {"reload", RunReload},
    {"reloadinterface", RunReloadInterface},
    {"reloadfx", RunReloadEffect},
    {"reloadtexture", RunReloadTexture},
    {"view_ai", RunViewAi},
    {"view", RunNothing},
    {"fullscreen", RunFullScreen},
    {"tutorial", RunTutorial},
    {"debug", RunDebug},
    {"spawnactor", RunSpawnActor},
};

// Cheats in multiplayer need the host's leave; morehumans needs none, and
// Lua scripts never run there.
bool IsRefusedInMultiplayer(const CWords& words)
{
    // Single-player lines pass without a further test, and so does morehumans in multiplayer.
    if (!IsMultiplayer() || words[0] == "morehumans")
        return false;
    // Lua is refused even when the host allows cheats. The rest depends on that permission alone,
    // whether or not the word is a cheat.
    return words[0] == "lua" || !GetCurrentGameState().GetGamePlaySettings().AreCheatsAllowed();
}

} // namespace

// Words are divided at spaces with no quoting, so a file or window name containing a space reaches
// a command as separate words.
std::vector<CString> SplitConsoleLine(const CString& line)
{
    return line.Split(' ');
}

// The list must hold at least one word, since words[0] is read without a test.
void RunConsoleWords(const std::vector<CString>& words, const CConsoleReply& reply)
{
    // Coming first, this answers even "help" and unknown words with the refusal when cheats are
    // not allowed.
    if (IsRefusedInMultiplayer(words)) {
        reply("No cheats in MP");
        return;
    }
    if (words[0] == "help") {
        reply("No help for you!");
        return;
    }
    // Tested ahead of the table, so a word known to both would run as a cheat.
    if (CConsoleCheatCommand::IsCheat(words)) {
        RunCheat(words, reply);
        return;
    }
    for (const CLocalCommand& command : kLocalCommands) {
        // The whole word is compared, so "view_ai" and "view" do not get in each other's way.
        if (words[0] == command.word) {
            command.run(words, reply);
            return;
        }
    }
    reply("Unknown command '" + words[0] + "'.");
}

CConsoleSwitches& GetConsoleSwitches()
{
    // Made at the first call and kept until the program ends. Callers get a reference to this one
    // object, so a switch set by a command is seen by whoever reads it later.
    static CConsoleSwitches switches;
    return switches;
}
