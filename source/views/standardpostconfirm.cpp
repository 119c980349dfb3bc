/*
 * Holds a command until the player agrees, then posts it to the session.
 */
#include "source/views/standardpostconfirm.h"

#include "morvanelib/net/command.h"
#include "morvanelib/net/session.h"
#include "source/app/kovidler.h"

CStandardPostConfirm::CStandardPostConfirm(CKovIdler& poster, const CString& typeName, const CString& title,
                                           const CString& description, std::unique_ptr<CCommand> command)
    : CKovDialog(poster, typeName), m_command(std::move(command))
{
    SetTitle(title);
    SetDescription(description);
}

// Defined here because destroying the unique_ptr needs the complete CCommand, which the header
// only declares.
CStandardPostConfirm::~CStandardPostConfirm() = default;

void CStandardPostConfirm::OnAgree()
{
    if (IsFinished())
        return;
    if (m_command != nullptr)
        PostToIdlerSession(GetOwner(), std::move(m_command));
    MarkFinished();
}

void PostToIdlerSession(CKovIdler& idler, std::unique_ptr<CCommand> command)
{
    // Ownership passes to PostCommand; without a session the unique_ptr deletes the command on
    // return.
    if (idler.GetSession() != nullptr)
        idler.GetSession()->PostCommand(command.release());
}
