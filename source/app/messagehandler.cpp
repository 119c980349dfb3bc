/*
 * Keeps the table of message types and shows messages by their types' settings. The files fill the
 * table first; the show functions then build a message around one of its types and meet in Show,
 * which counts it and passes it to the dialog, pause, map text and log steps. The screens get
 * copies of their own, whose callbacks return to the receiver, which is this handler for messages
 * built here. Posted messages point at the types, so known types are updated in place.
 */
#include "source/app/messagehandler.h"

#include "morvanelib/core/exception.h"
#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/text/textdatabase.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/app/kovidler.h"
#include "source/common/datafile.h"
#include "source/common/localisedtext.h"
#include "source/config/settings.h"
#include "source/country/country.h"
#include "source/game/controlcommands.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/render/graphicalmap.h"
#include "source/render/provincegraphics.h"
#include "source/units/unit.h"

#include "morvanelib/net/session.h"

namespace
{

const char* const kCustomFile = "messagetypes_custom.txt";
const char* const kBaseFile = "interface/messagetypes.txt";
// The object type of no object.
constexpr unsigned int kNoObjectType = 65534;

CMessageHandler*& Instance()
{
    static CMessageHandler* handler = nullptr;
    return handler;
}

void LogError(const CString& text)
{
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << text << "\n";
}

bool IsCombatStartType(const CString& name)
{
    static const char* const kCombatTypes[] = {"ATTACKTHEM",    "ATTACKUS",        "AIRATTACKTHEM",
                                                "AIRATTACKUS",   "NAVALATTACKTHEM", "NAVALATTACKUS"};
    for (const char* combat : kCombatTypes) {
        if (name == combat)
            return true;
    }
    return false;
}

// Empty when the type gets no dialog.
CString DialogLayout(const CMessageType& type)
{
    // The name is tested before the layout, so ATTACKUS gets the combat dialog even with the
    // default layout 0. For other names, 0 and 3 have dialogs and a value such as 4 falls through
    // to the empty string.
    if (IsCombatStartType(type.GetName()))
        return "CombatStartPopup";
    if (type.GetPopupLayout() == CMessageType::kDefaultPopupLayout)
        return "DefaultPopup";
    if (type.GetPopupLayout() == CMessageType::kElectionPopupLayout)
        return "ElectionResultPopup";
    return {};
}

// The province itself, else the acting capital of the from country, else of
// the to country.
CProvince* MessageLocation(const CMessage& message)
{
    if (message.GetProvince())
        return message.GetProvince();
    // The message's constructor has already tried the plain capital, so this is reached only when
    // that gave no province.
    const CCountryTag& tag = !message.GetFromCountry().IsNull() ? message.GetFromCountry() : message.GetToCountry();
    const CCurrentGameState* state = CCurrentGameState::GetInstance();
    const CCountry* country = state && !tag.IsNull() ? state->GetCountryByIndex(tag.GetIndex()) : nullptr;
    return country ? country->GetActingCapitalLocation() : nullptr;
}

} // namespace

CString GetMessageTypesPath()
{
    return GetSystemInterface()->FileExists(kCustomFile) ? CString(kCustomFile) : CString(kBaseFile);
}

CMessageHandler::CMessageHandler() : m_table(kTypeBuckets)
{
}

CMessageHandler::~CMessageHandler()
{
    // The table and the list hold the same pointers. The table lets go of them first, so that it
    // never refers to a deleted type.
    m_table.RemoveAll();
    m_types.DeleteAll();
}

CMessageHandler& CMessageHandler::GetInstance()
{
    if (!Instance())
        Instance() = new CMessageHandler();
    return *Instance();
}

// Messages still held elsewhere point at the deleted types, and their actions may call the deleted
// handler, so they must not be used after this.
void CMessageHandler::DestroyInstance()
{
    delete Instance();
    Instance() = nullptr;
}

bool CMessageHandler::ReadMessageTypes(std::unique_ptr<CTokenReader> reader)
{
    while (NextBlockEntry(*reader)) {
        // Each entry is read into a new type, so a setting the entry leaves out has its default,
        // such as logging on, and a known type is given that default too.
        auto type = std::make_unique<CMessageType>(CString(reader->GetKey().text));
        reader->ReadObject(type.get());
        // Checked before the type is used, so that a half-read entry never reaches the table; the
        // unique_ptr frees it.
        if (!reader->IsOk()) {
            LogError("Failed to read message types");
            return false;
        }
        // The known type keeps its address, because posted messages and the table point at it.
        if (CMessageType* existing = FindMessageType(type->GetName())) {
            existing->CopySettings(*type);
            continue;
        }
        m_table.Insert(type.get());
        // The list takes over ownership while the table only refers to the type. New types are
        // added in file order, and writing follows that order.
        m_types.AddTail(type.release());
    }
    return true;
}

CMessageType* CMessageHandler::FindMessageType(const CString& name) const
{
    return m_table.Find(name);
}

CMessageType* CMessageHandler::GetMessageType(const CString& name)
{
    if (CMessageType* type = FindMessageType(name))
        return type;
    LogError("Failed to find message type: " + name);
    return &CNullMessageType::GetInstance();
}

void CMessageHandler::GetMessageTypes(CList<CMessageType*>& types) const
{
    for (const auto* node = m_types.GetHead(); node; node = node->next)
        types.AddTail(node->value);
}

bool CMessageHandler::WriteCustomMessageTypes()
{
    try {
        CTokenWriter writer(kCustomFile, false, false, 0);
        for (const auto* node = m_types.GetHead(); node; node = node->next)
            writer.WriteObjectNamed(node->value->GetName(), *node->value);
    } catch (const CFileException& error) {
        LogError(CString("Could not save the message types: ") + error.GetText());
        return false;
    }
    return true;
}

bool CMessageHandler::ReadMessageTypesFrom(const CString& path)
{
    return ReadMessageTypes(OpenDataFile(path));
}

void CMessageHandler::ReadStartupMessageTypes()
{
    const CString path = GetMessageTypesPath();
    // A failure of the base file ends here too, as there is no other file to fall back on.
    if (ReadMessageTypesFrom(path) || path == kBaseFile)
        return;
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Reading " << kBaseFile << " under " << kCustomFile << "\n";
    ReadMessageTypesFrom(kBaseFile);
    // The base file has just overwritten the settings the custom file gave, so the entries before
    // the error are applied once more. Types named only after it keep their base settings.
    ReadMessageTypesFrom(path);
}

void CMessageHandler::RestoreDefaults()
{
    // Without the deletion the next start would choose the custom file again. Types that the base
    // file does not name stay in the table as they are.
    if (GetSystemInterface()->FileExists(kCustomFile))
        GetSystemInterface()->DeleteFile(kCustomFile);
    ReadMessageTypesFrom(kBaseFile);
}

void CMessageHandler::ShowMessage(const CMessage& message)
{
    Show(message, nullptr);
}

void CMessageHandler::ShowMessageOfType(const CString& type, const CCountryTag& from, const CCountryTag& to,
                                        const std::vector<std::pair<CString, CString>>& variables)
{
    // The message can be a local because the dialog and the log entry get copies. The null
    // province makes the constructor look for a capital.
    const CMessage message(GetMessageType(type), MakeLiteralVariables(variables), from, nullptr, to);
    ShowMessage(message, this, &CMessageHandler::GoToMessageLocation);
    // The name asked for, also when the table lacks it.
    m_lastMessageType = type;
}

void CMessageHandler::ShowUnitMessageOfType(const CString& type, const CUnit& unit, const CCountryTag& from,
                                            const CCountryTag& to,
                                            const std::vector<std::pair<CString, CString>>& variables)
{
    // The message carries the unit's id and no pointer, so the unit is looked up only when the
    // player acts.
    const CMessage message(GetMessageType(type), MakeLiteralVariables(variables), from, nullptr, to, {},
                           unit.GetID());
    ShowMessage(message, this, &CMessageHandler::SelectMessageUnit);
    // The name asked for, also when the table lacks it.
    m_lastMessageType = type;
}

void CMessageHandler::ShowMessageOfTypeWithoutDialog(const CString& type, const CCountryTag& from,
                                                     const CCountryTag& to,
                                                     const std::vector<std::pair<CString, CString>>& variables)
{
    CMessageType* messageType = GetMessageType(type);
    // Set before showing, because DialogLayout reads it. The type is shared, so the layout stays
    // until another poster sets it or a file is read over the type.
    messageType->SetPopupLayout(CMessageType::kNoPopupLayout);
    ShowMessage(CMessage(messageType, MakeLiteralVariables(variables), from, nullptr, to), this,
                &CMessageHandler::GoToMessageLocation);
    // The name asked for, also when the table lacks it.
    m_lastMessageType = type;
}

void CMessageHandler::Show(const CMessage& message, const CActionMaker* action)
{
    // Counted and named before the early returns, so a message is recorded even with no screen or
    // while the handler is disabled.
    ++m_shownMessages;
    m_lastMessageType = message.GetType() ? message.GetType()->GetName() : CString();
    CKovIdler* idler = GetCurrentIdler();
    if (!idler || !m_enabled)
        return;
    const CMessageType* type = message.GetType();
    if (!type) {
        LogError("Bad messagetype");
        return;
    }
    // A pause popup asks for a dialog even when the plain popup setting is off.
    if (type->IsPopup() || type->IsPausePopup())
        ShowPopupAndPause(*idler, message, action);
    if (type->IsOnMap())
        ShowMessageMapText(message);
    // The action's log message is built afresh, so its date text is taken now, while Clone keeps
    // the original's.
    if (type->IsLogged())
        idler->AddMessageLogEntry(action ? action->MakeLogMessage(message) : message.Clone());
    CLogStream(__FILE__, __LINE__, LOG_GAME) << message.GetText() << "\n";
}

void CMessageHandler::ShowPopupAndPause(CKovIdler& idler, const CMessage& message, const CActionMaker* action)
{
    const CMessageType& type = *message.GetType();
    const CString layout = DialogLayout(type);
    if (!layout.IsEmpty())
        idler.OpenMessageDialog(action ? action->MakeDialogMessage(message) : message.Clone(), layout);
    CCurrentGameState* state = CCurrentGameState::GetInstance();
    // The dialog step is already done, so these tests hold back only the pause. In multiplayer, or
    // when the game is already paused, the message is shown and no pause command is posted.
    if (idler.IsMultiplayer() || !type.IsPausePopup() || idler.IsPaused() || !state || !idler.GetSession())
        return;
    idler.GetSession()->PostCommand(new CPauseGame(state->GetLocalPlayer().name, false, true));
    idler.OnMessagePause(type);
}

void CMessageHandler::ShowMessageMapText(const CMessage& message)
{
    if (CProvince* province = MessageLocation(message))
        ShowMapText(province, message.MakeText("_MAP").GetString(GetSettings()->GetGuiBlock()));
}

void CMessageHandler::ShowMapText(CProvince* province, const CString& text)
{
    CKovIdler* idler = GetCurrentIdler();
    CGraphicalMap* map = idler ? idler->GetGraphicalMap() : nullptr;
    if (!province || province->GetId() == 0 || !map)
        return;
    if (CProvinceGraphics* graphics = map->GetProvinceObject(province->GetId()))
        graphics->ShowFloatingText("MessageMapText", *map, false, text);
}

CString CMessageHandler::TranslateText(const CString& key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
}

CString CMessageHandler::GetSetupText(const CMessageType& type)
{
    return TranslateText(type.GetName() + "_SETUP");
}

int CMessageHandler::NextDialogOffset()
{
    // From 10 the step gives 11, which is over kMaxDialogOffset, so the count wraps to 0: eleven
    // positions, 0 included.
    if (++m_dialogOffset > kMaxDialogOffset)
        m_dialogOffset = 0;
    return m_dialogOffset;
}

bool CMessageHandler::GoToMessageLocation(CMessage* message)
{
    CKovIdler* idler = GetCurrentIdler();
    if (CProvince* province = MessageLocation(*message); province && idler)
        idler->CenterOnProvince(province);
    return true;
}

bool CMessageHandler::SelectMessageUnit(CMessage* message)
{
    const CID& id = message->GetObjectId();
    CKovIdler* idler = GetCurrentIdler();
    // A message built without an object carries a default id, and type 65534 means no object too;
    // neither is looked up.
    if (!idler || id == CID{} || id.type == kNoObjectType)
        return false;
    // The cast gives null for an object that is not a unit, and the selection is then left
    // untouched.
    auto* unit = dynamic_cast<CUnit*>(LookupPersistentObject(id));
    if (!unit)
        return false;
    // Cleared first, so that the unit does not join what was selected before.
    idler->ClearSelection();
    idler->AddToSelection(unit);
    idler->CenterOnProvince(unit->GetLocationProvince());
    return false;
}

void CMessageHandler::ShowInfoDialog(const CString& titleKey, const CString& descriptionKey)
{
    ++m_shownDialogs;
    CLogStream(__FILE__, __LINE__, LOG_GAME) << "Info dialog " << titleKey.GetString() << ": "
                                             << descriptionKey.GetString() << "\n";
}
