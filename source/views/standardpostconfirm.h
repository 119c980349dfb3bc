#pragma once

#include <memory>

#include "source/app/kovdialog.h"

class CCommand;

// A yes/no popup holding one prepared command: agreeing posts it through the
// idler's session, declining drops it with the popup. Texts come rendered
// from the caller.
class CStandardPostConfirm : public CKovDialog
{
public:
    // A null command closes on either answer and posts nothing.
    CStandardPostConfirm(CKovIdler& poster, const CString& typeName, const CString& title, const CString& description,
                         std::unique_ptr<CCommand> command);
    ~CStandardPostConfirm() override;

    // Posts once: a finished dialog ignores its buttons.
    void OnAgree() override;

    bool HoldsCommand() const { return m_command != nullptr; }

private:
    std::unique_ptr<CCommand> m_command;
};

// The command goes to the idler's session; without one it is dropped.
void PostToIdlerSession(CKovIdler& idler, std::unique_ptr<CCommand> command);
