/*
 * Implements the convoy orders as commands that can be written out, read back by keyword, checked
 * and then executed. A command holds province ids, a convoy reference or a country tag rather than
 * live pointers, and looks its target up again in each check and in Execute, so it acts on the
 * state at that moment. Shared bases do the lookup, the permission check and the field handling,
 * while small subclasses supply the one step that differs, such as which ship count moves or which
 * switch flips. Execute does nothing when the target no longer resolves or the check fails.
 */
#include "source/economy/convoycommands.h"

#include <cstdint>

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/common/fieldforms.h"
#include "source/country/country.h"
#include "source/economy/convoy.h"
#include "source/economy/goodspool.h"
#include "source/game/commandauthority.h"
#include "source/game/gamestate.h"
#include "source/game/idcounters.h"
#include "source/map/province.h"

CCreateConvoyCommand::CCreateConvoyCommand(int from, int to, bool supply)
    : CCommand(kType), m_from(from), m_to(to), m_supply(supply)
{
}

void CCreateConvoyCommand::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    writer.WriteInt(kKeywordFrom, m_from);
    writer.WriteInt(kKeywordTo, m_to);
    writer.WriteBool(kKeywordSupply, m_supply);
}

void CCreateConvoyCommand::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordFrom:
        reader.ReadInt(m_from);
        break;
    case kKeywordTo:
        reader.ReadInt(m_to);
        break;
    case kKeywordSupply:
        reader.ReadBool(m_supply);
        break;
    default:
        // Keys this class doesn't know go to the base, which mirrors WriteFields calling the base
        // first. The other ReadField methods below follow the same pattern.
        CCommand::ReadField(reader, key);
        break;
    }
}

// Null when the start id yields no province or its controller yields no command country. The
// controller is read on each call, so if the start changes hands before execution, the new
// controller becomes the owner.
CCountry* CCreateConvoyCommand::GetOwner() const
{
    const CProvince* from = GetCurrentGameState().GetProvince(m_from);
    return from ? GetCommandCountry(from->GetController()) : nullptr;
}

// Two different ports of the map.
bool CCreateConvoyCommand::IsValid()
{
    const CProvince* from = GetCurrentGameState().GetProvince(m_from);
    const CProvince* to = GetCurrentGameState().GetProvince(m_to);
    // GetOwner is part of the test because Execute dereferences its result without another check.
    return from && to && from != to && from->GetPort() && to->GetPort() && GetOwner();
}

bool CCreateConvoyCommand::IsAllowedFrom(const CCommandSender& sender)
{
    const CCountry* owner = GetOwner();
    return owner && ControlsCountry(sender, owner->GetCountryTag());
}

int CCreateConvoyCommand::GetActingCountryIndex()
{
    const CCountry* owner = GetOwner();
    return owner ? owner->GetCountryTag().GetIndex() : kNoActingCountry;
}

void CCreateConvoyCommand::Execute()
{
    // This check covers the three dereferences below. It also comes before NewConvoyId, so a
    // rejected command draws no id.
    if (!IsValid())
        return;
    CProvince& from = *GetCurrentGameState().GetProvince(m_from);
    CProvince& to = *GetCurrentGameState().GetProvince(m_to);
    GetOwner()->CreateConvoy(NewConvoyId(), from, to, 0, 0, m_supply);
}

// The copy constructor carries over all fields; the name argument is not used. This holds for each
// Clone in this file.
std::unique_ptr<CCommand> CCreateConvoyCommand::Clone(const CString&) const
{
    return std::make_unique<CCreateConvoyCommand>(*this);
}

CConvoyCommand::CConvoyCommand(int type, CConvoy& convoy) : CCommand(type), m_convoy(&convoy) {}

void CConvoyCommand::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    m_convoy.Write(writer, kKeywordConvoy);
}

void CConvoyCommand::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordConvoy)
        m_convoy.Read(reader);
    else
        CCommand::ReadField(reader, key);
}

// A non-null result promises two things: the reference resolves, and GetOwner can find the
// convoy's country. The checks and Execute methods of the derived commands rely on both.
CConvoy* CConvoyCommand::ResolveConvoy()
{
    CConvoy* convoy = m_convoy.ResolveAs<CConvoy>();
    return convoy && GetCommandCountry(convoy->GetCountryTag()) ? convoy : nullptr;
}

// Dereferences the lookup unchecked, so pass only a convoy that ResolveConvoy has just returned.
CCountry& CConvoyCommand::GetOwner(const CConvoy& convoy) const
{
    return *GetCommandCountry(convoy.GetCountryTag());
}

bool CConvoyCommand::IsValid()
{
    return ResolveConvoy() != nullptr;
}

bool CConvoyCommand::IsAllowedFrom(const CCommandSender& sender)
{
    const CConvoy* convoy = ResolveConvoy();
    return convoy && ControlsCountry(sender, convoy->GetCountryTag());
}

int CConvoyCommand::GetActingCountryIndex()
{
    const CConvoy* convoy = ResolveConvoy();
    return convoy ? convoy->GetCountryTag().GetIndex() : kNoActingCountry;
}

void CCancelConvoyCommand::Execute()
{
    // Resolving is the same test as IsValid, so no separate call is needed here.
    if (CConvoy* convoy = ResolveConvoy())
        GetOwner(*convoy).DissolveConvoy(convoy);
}

std::unique_ptr<CCommand> CCancelConvoyCommand::Clone(const CString&) const
{
    return std::make_unique<CCancelConvoyCommand>(*this);
}

void CChangeShipsInConvoyCommand::WriteFields(CTokenWriter& writer)
{
    CConvoyCommand::WriteFields(writer);
    writer.WriteInt(kKeywordAmount, m_amount);
}

void CChangeShipsInConvoyCommand::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordAmount)
        reader.ReadInt(m_amount);
    else
        CConvoyCommand::ReadField(reader, key);
}

bool CChangeShipsInConvoyCommand::IsValid()
{
    const CConvoy* convoy = ResolveConvoy();
    if (!convoy)
        return false;
    // Widened to 64 bits so that negating the lowest int is defined: -2147483648 becomes
    // 2147483648, more than an int count can reach, and is refused. That also keeps the plain int
    // negation in Move from overflowing.
    const std::int64_t amount = m_amount;
    // An amount of 5 needs at least 5 spare ships; an amount of -3 needs at least 3 in the convoy.
    return amount >= 0 ? GetSpare(GetOwner(*convoy)) >= amount : GetInConvoy(*convoy) >= -amount;
}

void CChangeShipsInConvoyCommand::Execute()
{
    if (!IsValid())
        return;
    CConvoy& convoy = *ResolveConvoy();
    // The subclass picks the kind of ship; the amount keeps its sign, and the check above has
    // already bounded it.
    Move(convoy, GetOwner(convoy), m_amount);
}

int CChangeEscortsInConvoyCommand::GetInConvoy(const CConvoy& convoy) const
{
    return convoy.GetEscorts();
}

int CChangeEscortsInConvoyCommand::GetSpare(const CCountry& country) const
{
    return country.GetEscorts();
}

// Both sides change by the same amount in opposite directions, so the total is kept. With 4
// escorts and an amount of -3, the convoy is set to 1 and the spare stock is given 3.
void CChangeEscortsInConvoyCommand::Move(CConvoy& convoy, CCountry& country, int amount) const
{
    convoy.SetEscorts(convoy.GetEscorts() + amount);
    country.AddSpareEscorts(-amount);
}

std::unique_ptr<CCommand> CChangeEscortsInConvoyCommand::Clone(const CString&) const
{
    return std::make_unique<CChangeEscortsInConvoyCommand>(*this);
}

int CChangeTransportsInConvoyCommand::GetInConvoy(const CConvoy& convoy) const
{
    return convoy.GetTransports();
}

int CChangeTransportsInConvoyCommand::GetSpare(const CCountry& country) const
{
    return country.GetTransports();
}

// Mirrors the escort version; the two updates must stay paired, or transports would appear or
// vanish.
void CChangeTransportsInConvoyCommand::Move(CConvoy& convoy, CCountry& country, int amount) const
{
    convoy.SetTransports(convoy.GetTransports() + amount);
    country.AddSpareTransports(-amount);
}

std::unique_ptr<CCommand> CChangeTransportsInConvoyCommand::Clone(const CString&) const
{
    return std::make_unique<CChangeTransportsInConvoyCommand>(*this);
}

CChangeResourcesInConvoyCommand::CChangeResourcesInConvoyCommand() : CConvoyCommand(kType)
{
    // Starts with a full set of zero flags, so the size check in IsValid holds even if no status
    // field is read.
    for (int goods = 0; goods < kGoodsCount; ++goods)
        m_flags.Add(0);
}

CChangeResourcesInConvoyCommand::CChangeResourcesInConvoyCommand(CConvoy& convoy, const CArray<int>& flags)
    : CConvoyCommand(kType, convoy)
{
    // Flags are reduced to 0 or 1, so a 7 is stored as 1. The length is taken as given and left to
    // IsValid.
    for (int goods = 0; goods < flags.GetSize(); ++goods)
        m_flags.Add(flags.GetAt(goods) != 0 ? 1 : 0);
}

void CChangeResourcesInConvoyCommand::WriteFields(CTokenWriter& writer)
{
    CConvoyCommand::WriteFields(writer);
    writer.WriteIntVector(kKeywordStatus, m_flags);
}

void CChangeResourcesInConvoyCommand::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordStatus) {
        // The reader appends, so the zeros from the default constructor must go first. Otherwise a
        // full list would end up at twice kGoodsCount and IsValid would refuse it.
        m_flags.RemoveAll();
        reader.ReadIntVectorAppend(m_flags);
        return;
    }
    CConvoyCommand::ReadField(reader, key);
}

// One flag for each good.
bool CChangeResourcesInConvoyCommand::IsValid()
{
    // The exact size keeps the GetAt calls in Execute within range.
    return m_flags.GetSize() == kGoodsCount && CConvoyCommand::IsValid();
}

void CChangeResourcesInConvoyCommand::Execute()
{
    if (!IsValid())
        return;
    CConvoy& convoy = *ResolveConvoy();
    // Each good is set, not just the flagged ones, so the list replaces the convoy's whole
    // selection. Testing against zero matters because flags that were read in are not reduced to 0
    // or 1.
    for (int goods = 0; goods < kGoodsCount; ++goods)
        convoy.SetShipped(goods, m_flags.GetAt(goods) != 0);
}

std::unique_ptr<CCommand> CChangeResourcesInConvoyCommand::Clone(const CString&) const
{
    return std::make_unique<CChangeResourcesInConvoyCommand>(*this);
}

void CToggleConvoyModeCommand::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    WriteCountryTag(writer, kKeywordCountry, m_country);
}

void CToggleConvoyModeCommand::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordCountry)
        m_country = ReadCountryTag(reader);
    else
        CCommand::ReadField(reader, key);
}

bool CToggleConvoyModeCommand::IsValid()
{
    return GetCommandCountry(m_country) != nullptr;
}

bool CToggleConvoyModeCommand::IsAllowedFrom(const CCommandSender& sender)
{
    return ControlsCountry(sender, m_country);
}

// The command carries only the country, not the wanted state, so the outcome depends on the switch
// at execution, and executing it twice is not the same as once.
void CToggleConvoyModeCommand::Execute()
{
    // A single lookup serves as both the validity check and the source of the reference handed to
    // Toggle.
    if (CCountry* country = GetCommandCountry(m_country))
        Toggle(*country);
}

void CToggleAutoSupplyConvoysCommand::Toggle(CCountry& country) const
{
    country.ToggleAutoSupplyConvoy();
}

std::unique_ptr<CCommand> CToggleAutoSupplyConvoysCommand::Clone(const CString&) const
{
    return std::make_unique<CToggleAutoSupplyConvoysCommand>(*this);
}

void CToggleAutoResourceConvoysCommand::Toggle(CCountry& country) const
{
    country.ToggleAutoResourceConvoy();
}

std::unique_ptr<CCommand> CToggleAutoResourceConvoysCommand::Clone(const CString&) const
{
    return std::make_unique<CToggleAutoResourceConvoysCommand>(*this);
}

void CToggleAutoMaintainConvoysCommand::Toggle(CCountry& country) const
{
    country.ToggleAutoMaintainConvoy();
}

std::unique_ptr<CCommand> CToggleAutoMaintainConvoysCommand::Clone(const CString&) const
{
    return std::make_unique<CToggleAutoMaintainConvoysCommand>(*this);
}
