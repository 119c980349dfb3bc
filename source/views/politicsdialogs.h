#pragma once

#include "source/app/kovdialog.h"
#include "source/country/countrytag.h"

class CLaw;
class CPoliticsView;

// Asks before the player's country adopts a law. Agreeing posts the change
// and closes the law selection; the dialog goes once the law is no longer
// allowed.
class CLawChangeConfirmDialog : public CKovDialog
{
public:
    CLawChangeConfirmDialog(CKovIdler& idler, CPoliticsView& view, const CLaw& law);
    ~CLawChangeConfirmDialog() override;

    void OnAgree() override;
    bool IsStillValid() const override;

private:
    CPoliticsView& m_view;
    const CLaw* m_law;
};

// Asks before the player releases or frees a country: its shields, its
// name and the number of provinces it would get. Agreeing posts the
// command and keeps the view's button disabled until the country has land.
class CReleaseDialog : public CKovDialog
{
public:
    ~CReleaseDialog() override;

protected:
    CReleaseDialog(CKovIdler& idler, CPoliticsView& view, const CCountryTag& candidate, const CCountryTag& player,
                   int provinceCount);

    CPoliticsView& m_view;
    CCountryTag m_candidate;
    CCountryTag m_player;
};

// Releases a country without land as the player's vassal.
class CPuppetCreationDialogDialogue : public CReleaseDialog
{
public:
    CPuppetCreationDialogDialogue(CKovIdler& idler, CPoliticsView& view, const CCountryTag& candidate,
                                  const CCountryTag& player);

    void OnAgree() override;
    // While the candidate still owns no province.
    bool IsStillValid() const override;
};

// Brings a government in exile back home.
class CLiberateCreationDialogDialogue : public CReleaseDialog
{
public:
    CLiberateCreationDialogDialogue(CKovIdler& idler, CPoliticsView& view, const CCountryTag& candidate,
                                    const CCountryTag& player);

    void OnAgree() override;
    // While the player may still liberate the candidate.
    bool IsStillValid() const override;
};
