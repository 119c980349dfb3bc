#include "source/views/diplomacy/askoffers.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/text/textdatabase.h"
#include "source/config/settings.h"
#include "source/diplomacy/peaceaction.h"

namespace
{

constexpr int kAllianceOfferHours = 168;

} // namespace

CAskAlliance::CAskAlliance(CKovIdler& owner, const CDiplomaticAction& proposal) : CDiplomacyDialog(owner, proposal)
{
    Present("Atempted to alliance proposal screen when not actually a proposal",
            [this] { return DescribeActor("ALLIANCEREQDESC", "ACTOR"); });
}

bool CAskAlliance::PassesTests() const
{
    return IsWithinHours(kAllianceOfferHours) && HasNoAllianceNorWar();
}

CAskFaction::CAskFaction(CKovIdler& owner, const CDiplomaticAction& proposal) : CDiplomacyDialog(owner, proposal)
{
    Present("Atempted to alliance proposal screen when not actually a proposal", [this] {
        const CDiplomaticAction& action = GetAction();
        const bool request = action.GetValue();
        CInternationalizedText text =
            GetText(CSourceLocation(__FILE__, __LINE__), request ? "ASKFACTIONREQDESC" : "INVITEFACTIONREQDESC");
        text.AddText("ACTOR", CountryNameText(action.GetActor()));
        text.AddString("FACTION", FactionNameOf(request ? action.GetRecipient() : action.GetActor()));
        return text.GetString(GetSettings()->GetGuiBlock());
    });
}

bool CAskFaction::PassesTests() const
{
    return IsWithinTwoMonths() && IsActionValid();
}

CAskNap::CAskNap(CKovIdler& owner, const CDiplomaticAction& proposal) : CDiplomacyDialog(owner, proposal)
{
    Present("Atempted to nap proposal screen when not actually a proposal",
            [this] { return DescribeActor("NAPREQDESC", "ACTOR"); });
}

bool CAskNap::PassesTests() const
{
    return IsWithinTwoMonths() && HasNoAllianceNorWar();
}

CAskMilitaryAccess::CAskMilitaryAccess(CKovIdler& owner, const CDiplomaticAction& proposal)
    : CDiplomacyDialog(owner, proposal)
{
    Present("Atempted to military access proposal screen when not actually a proposal",
            [this] { return DescribeActor("MILACCREQDESC", "COUNTRY"); });
}

bool CAskMilitaryAccess::PassesTests() const
{
    return IsWithinTwoMonths();
}

CAskDebt::CAskDebt(CKovIdler& owner, const CDiplomaticAction& proposal) : CDiplomacyDialog(owner, proposal)
{
    Present("Atempted to debt proposal screen when not actually a proposal", [this]() -> std::optional<CString> {
        const CDiplomaticAction& action = GetAction();
        if (!action.GetValue())
            return std::nullopt;
        CInternationalizedText text = GetText(CSourceLocation(__FILE__, __LINE__), "ASKDEBTREQDESC");
        text.AddText("ACTOR", CountryNameText(action.GetActor()));
        text.AddString("FACTION", FactionNameOf(action.GetRecipient()));
        return text.GetString(GetSettings()->GetGuiBlock());
    });
}

bool CAskDebt::PassesTests() const
{
    return IsWithinTwoMonths() && IsActionValid();
}

CAskPeace::CAskPeace(CKovIdler& owner, const CDiplomaticAction& proposal) : CDiplomacyDialog(owner, proposal)
{
    Present("Atempted to peace proposal screen when not actually a proposal", [this]() -> std::optional<CString> {
        const auto* peace = dynamic_cast<const CPeaceAction*>(&GetAction());
        if (peace == nullptr || !peace->GetValue())
            return std::nullopt;
        CInternationalizedText text = GetText(CSourceLocation(__FILE__, __LINE__), "PEACEREQDESC");
        text.AddString("COUNTRY", peace->GetActor().GetName());
        text.AddString("FACTION", FactionNameOf(peace->GetRecipient()));
        text.AddString("RESULT", peace->GetTermsText());
        return text.GetString(GetSettings()->GetGuiBlock());
    });
}

bool CAskPeace::PassesTests() const
{
    return IsWithinTwoMonths() && IsActionValid();
}
