/*
 * Tells the local player about a diplomatic action. GetNoticeVariables gathers the values for the
 * text, and ShowDiplomaticNotice picks the message key by comparing the player's country with the
 * actor and the recipient. The remaining functions play a sound and list country names.
 */
#include "source/diplomacy/diplomaticnotice.h"

#include "morvanelib/core/sourcelocation.h"
#include "source/app/kovidler.h"
#include "source/app/messagehandler.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomaticaction.h"
#include "source/game/gamestate.h"

CNoticeVariables GetNoticeVariables(const CDiplomaticAction& action)
{
    CNoticeVariables variables;
    const CCountryTag& tag = GetCurrentGameState().GetPlayerCountry();
    // A null player tag, or one without a country, adds no variables of its own; the three below
    // are still added.
    if (CCountry* player = tag.IsNull() ? nullptr : tag.GetCountry()) {
        for (const auto* node = player->GetTextVariables().GetHead(); node; node = node->next)
            variables.push_back(node->value);
    }
    variables.emplace_back("ACTOR", action.GetActor().GetName());
    variables.emplace_back("RECIPIENT", action.GetRecipient().GetName());
    variables.emplace_back("MESSENGER", GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "MESSAGE_HEAD_CHAN"));
    return variables;
}

void ShowDiplomaticNotice(const CDiplomaticAction& action, const CDiplomaticNotice& notice,
                          const CNoticeVariables& variables)
{
    const CCountryTag& player = GetCurrentGameState().GetPlayerCountry();
    // The third key is the default, so it also serves when there is no player country. Only the
    // actor's branch plays the sound.
    const char* key = notice.otherKey;
    if (!player.IsNull() && player == action.GetActor()) {
        key = notice.actorKey;
        PlayDiplomaticSound(notice.sound);
    } else if (!player.IsNull() && player == action.GetRecipient()) {
        key = notice.recipientKey;
    }
    CMessageHandler::GetInstance().ShowMessageOfType(key, action.GetActor(), action.GetRecipient(), variables);
}

void PlayDiplomaticSound(const char* sound)
{
    CKovIdler* idler = GetCurrentIdler();
    if (sound != nullptr && idler != nullptr && GetCurrentGameState().HasInterface())
        idler->PlaySound(sound);
}

CString JoinCountryNames(const CList<CCountryTag>& tags)
{
    const CSourceLocation here(__FILE__, __LINE__);
    CString names;
    for (const auto* node = tags.GetHead(); node; node = node->next) {
        // The separator goes before each name except the first: three tags give "A, B, C", one
        // gives "A", and an empty list gives an empty string.
        if (node != tags.GetHead())
            names += ", ";
        names += GetLocalisedText(here, node->value.GetName());
    }
    return names;
}
