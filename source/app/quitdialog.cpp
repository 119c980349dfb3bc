/*
 * Builds a dialog whose kind selects both its texts and the request that agreeing leaves with the
 * idler.
 */
#include "source/app/quitdialog.h"

#include "morvanelib/core/sourcelocation.h"
#include "source/app/ingameidler.h"
#include "source/common/localisedtext.h"

CQuitDialog::CQuitDialog(CInGameIdler& idler, const CString& kind)
    : CKovDialog(idler, "DefaultDialog"), m_idler(idler), m_kind(kind)
{
    // The kind is the key's prefix: "QUIT" looks up QUIT_TITLE and QUIT_DESC.
    SetTitle(GetLocalisedText(CSourceLocation(__FILE__, __LINE__), kind + "_TITLE"));
    SetDescription(GetLocalisedText(CSourceLocation(__FILE__, __LINE__), kind + "_DESC"));
}

void CQuitDialog::OnAgree()
{
    if (m_kind == CString(kResign))
        m_idler.RequestGameOver();
    else
        m_idler.RequestQuit();
    MarkFinished();
}
