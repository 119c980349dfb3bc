/*
 * Finds the pair of texts that explains a ledger header icon. The widget's name is compared with
 * the rows of one constant table, and the matching row supplies two text keys, which
 * GetLedgerText() turns into the two parts of the result. Only keys are stored, so the texts are
 * looked up anew on each call.
 */
#include "source/views/ledger/ledgertooltip.h"

#include "morvanelib/gui/guiobject.h"
#include "source/views/ledger/statisticsledger.h"

namespace
{

// One row ties an icon's name to its two text keys; the order of the members must match the
// initialisers in the table below.
struct CHeaderTooltip
{
    const char* typeName;
    const char* firstKey;
    const char* secondKey;
};

// Speed, sub detection and visibility keep texts of other names, and the
// strategic attack icon has no "ledger_" in front.
const CHeaderTooltip kHeaderTooltips[] = {
    {"ledger_sort_str", "BUILD_STR_IRO", "BUILD_STR_DRO"},
    {"ledger_sort_org", "BUILD_ORG_IRO", "BUILD_ORG_DRO"},
    {"ledger_sort_cw", "BUILD_CW_IRO", "BUILD_CW_DRO"},
    {"ledger_sort_sa", "BUILD_SA_IRO", "BUILD_SA_DRO"},
    {"ledger_sort_ha", "BUILD_HA_IRO", "BUILD_HA_DRO"},
    {"ledger_sort_aa", "BUILD_AA_IRO", "BUILD_AA_DRO"},
    {"ledger_sort_def", "BUILD_DEF_IRO", "BUILD_DEF_DRO"},
    {"ledger_sort_tou", "BUILD_TOU_IRO", "BUILD_TOU_DRO"},
    {"ledger_sort_ad", "BUILD_AD_IRO", "BUILD_AD_DRO"},
    {"ledger_sort_sof", "BUILD_SOF_IRO", "BUILD_SOF_DRO"},
    {"ledger_sort_speed", "BUILD_SPEED_DD_IRO", "BUILD_SPEED_DD_DRO"},
    {"ledger_sort_sup", "BUILD_SUP_IRO", "BUILD_SUP_DRO"},
    {"ledger_sort_sc", "BUILD_SC_IRO", "BUILD_SC_DRO"},
    {"ledger_sort_fc", "BUILD_FC_IRO", "BUILD_FC_DRO"},
    {"ledger_sort_con_a", "BUILD_CON_A_IRO", "BUILD_CON_A_DRO"},
    {"ledger_sort_sea_a", "BUILD_SEA_A_IRO", "BUILD_SEA_A_DRO"},
    {"ledger_sort_sub_a", "BUILD_SUB_A_IRO", "BUILD_SUB_A_DRO"},
    {"ledger_sort_air_a", "BUILD_AIR_A_IRO", "BUILD_AIR_A_DRO"},
    {"ledger_sort_shore", "BUILD_SHORE_IRO", "BUILD_SHORE_DRO"},
    {"ledger_sort_sea_d", "BUILD_SEA_D_IRO", "BUILD_SEA_D_DRO"},
    {"sort_strat_a", "BUILD_STRAT_A_IRO", "BUILD_STRAT_A_DRO"},
    {"ledger_sort_air_d", "BUILD_AIR_D_IRO", "BUILD_AIR_D_DRO"},
    {"ledger_sort_sur_det", "BUILD_SUR_DET_IRO", "BUILD_SUR_DET_DRO"},
    {"ledger_sort_air_det", "BUILD_AIR_DET_IRO", "BUILD_AIR_DET_DRO"},
    {"ledger_sort_sub_det", "BUILD_AIR_SUB_IRO", "BUILD_AIR_SUB_DRO"},
    {"ledger_sort_visibi", "BUILD_AIR_VISIBI_IRO", "BUILD_AIR_VISIBI_DRO"},
    {"ledger_sort_trans", "BUILD_TRANS_IRO", "BUILD_TRANS_DRO"},
    {"ledger_sort_range", "BUILD_RANGE_IRO", "BUILD_RANGE_DRO"},
    {"ledger_sort_distance", "BUILD_DISTANCE_IRO", "BUILD_DISTANCE_DRO"},
    {"ledger_sort_hull", "BUILD_HULL_IRO", "BUILD_HULL_DRO"},
    {"ledger_sort_pos", "BUILD_POS_IRO", "BUILD_POS_DRO"},
};

} // namespace

CTextLine GetLedgerTooltip(const CGuiObject* widget)
{
    CTextLine tooltip;
    // No widget gives the same default tooltip as a widget without a row.
    if (widget == nullptr)
        return tooltip;
    const CString typeName = widget->GetName();
    // A plain search from the top that stops at the first match, so a second row with the same
    // name would never be used. For "ledger_sort_str" it returns the texts of BUILD_STR_IRO and
    // BUILD_STR_DRO.
    for (const CHeaderTooltip& row : kHeaderTooltips) {
        if (!(typeName == CString(row.typeName)))
            continue;
        tooltip.text = GetLedgerText(row.firstKey);
        tooltip.second = GetLedgerText(row.secondKey);
        break;
    }
    return tooltip;
}
