/*
 * Adds, removes and rewrites the theatres in a country's AI strategy by command. Each command
 * names its theatre by id or carries one as a block, and looks its target up afresh whenever it is
 * checked or run, so no pointer to a live theatre is kept in between. Adding moves the carried
 * theatre into the strategy, removing deletes the live one, and altering assigns the carried one
 * onto the live one. Clones share the carried theatre instead of copying it.
 */
#include "source/ai/theatrecommands.h"

#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/ai/aistrategy.h"
#include "source/common/fieldforms.h"
#include "source/country/country.h"
#include "source/game/commandauthority.h"
#include "source/game/reservedids.h"
#include "source/map/theatre.h"

namespace
{

// Null when the tag gives no command country or is not a real one; callers use that as their test
// of the country.
CAIStrategy* FindStrategy(const CCountryTag& country)
{
    CCountry* owner = GetCommandCountry(country);
    return owner && country.IsReal() ? &owner->GetStrategy() : nullptr;
}

// A theatre block read into the theatre; a value that is no block is passed
// over, since the theatre would read its parent's pairs as its own.
void ReadTheatreBlock(CTokenReader& reader, CTheatre& theatre)
{
    if (reader.GetValue().type == kTokenOpenBrace)
        reader.ReadObject(&theatre);
    else
        reader.SkipValue();
}

} // namespace

CTheatre* FindCountryTheatre(const CCountryTag& country, const CID& id)
{
    // Three tests must pass: the country has a strategy, the id names an object that is a theatre,
    // and that theatre is in this strategy's list. A theatre of another country therefore gives
    // null even though its id resolves.
    const CAIStrategy* strategy = FindStrategy(country);
    // A default id stands for no theatre and is not looked up; the cast gives null for an object
    // of another type.
    auto* theatre = id == CID() ? nullptr : dynamic_cast<CTheatre*>(LookupPersistentObject(id));
    return strategy && theatre && strategy->GetAreaTheatres().Contains(theatre) ? theatre : nullptr;
}

CAddTheatreCommand::CAddTheatreCommand() : CCommand(kType)
{
}

// The outer shared pointer is common to all clones and the inner one owns the theatre, so once any
// copy releases it every copy sees null.
CAddTheatreCommand::CAddTheatreCommand(const CCountryTag& country, std::unique_ptr<CTheatre> theatre)
    : CCommand(kType), m_country(country),
      m_theatre(std::make_shared<std::unique_ptr<CTheatre>>(std::move(theatre)))
{
}

void CAddTheatreCommand::WriteFields(CTokenWriter& writer)
{
    WriteCountryTag(writer, kKeywordCountry, m_country);
    // Once the theatre has been handed over there is nothing to write, and the block is left out.
    if (CTheatre* theatre = GetTheatre())
        writer.WriteObject(kKeywordTheatre, *theatre);
    CCommand::WriteFields(writer);
}

void CAddTheatreCommand::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordCountry) {
        m_country = ReadCountryTag(reader);
    } else if (key == kKeywordTheatre) {
        auto theatre = std::make_unique<CTheatre>();
        ReadTheatreBlock(reader, *theatre);
        // A new holder replaces the old one, so clones that share the earlier holder keep their
        // theatre.
        m_theatre = std::make_shared<std::unique_ptr<CTheatre>>(std::move(theatre));
    } else {
        CCommand::ReadField(reader, key);
    }
}

bool CAddTheatreCommand::IsValid()
{
    // Fails once the theatre has been released, which also keeps a second copy of the command from
    // adding it again.
    const CTheatre* theatre = GetTheatre();
    return theatre && FindStrategy(m_country) && theatre->GetCountry() == m_country &&
           !theatre->GetProvinces().IsEmpty() && AreIdsFree({{theatre->GetID()}});
}

bool CAddTheatreCommand::IsAllowedFrom(const CCommandSender& sender)
{
    const CTheatre* theatre = GetTheatre();
    // The sender must both control the country and own the range the new id comes from.
    return theatre && ControlsCountry(sender, m_country) && AreIdsOfSender({{theatre->GetID()}}, sender);
}

void CAddTheatreCommand::Execute()
{
    // Checked again at the moment of running, because a clone may have handed the theatre over or
    // its id may have been taken since the last check.
    if (!IsValid())
        return;
    // Ownership leaves the command here; the strategy receives the raw pointer, and
    // CRemoveTheatreCommand is what deletes it later.
    CTheatre* theatre = m_theatre->release();
    theatre->SetID(theatre->GetID());
    FindStrategy(m_country)->AddAreaTheatre(theatre);
}

std::unique_ptr<CCommand> CAddTheatreCommand::Clone(const CString&) const
{
    auto clone = std::make_unique<CAddTheatreCommand>();
    clone->m_country = m_country;
    // Sharing the holder, not the theatre alone, is what lets only one of the copies hand it over.
    clone->m_theatre = m_theatre;
    return clone;
}

void CRemoveTheatreCommand::WriteFields(CTokenWriter& writer)
{
    writer.WriteKeyID(kKeywordId, m_id);
    WriteCountryTag(writer, kKeywordCountry, m_country);
    CCommand::WriteFields(writer);
}

void CRemoveTheatreCommand::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordId)
        m_id = reader.ReadID();
    else if (key == kKeywordCountry)
        m_country = ReadCountryTag(reader);
    else
        CCommand::ReadField(reader, key);
}

bool CRemoveTheatreCommand::IsValid()
{
    // The id alone is not enough: the theatre must belong to the country named, which is also the
    // one IsAllowedFrom checks.
    return FindCountryTheatre(m_country, m_id) != nullptr;
}

bool CRemoveTheatreCommand::IsAllowedFrom(const CCommandSender& sender)
{
    return ControlsCountry(sender, m_country);
}

void CRemoveTheatreCommand::Execute()
{
    CTheatre* theatre = FindCountryTheatre(m_country, m_id);
    // An earlier command may already have removed the theatre; then nothing is left to do.
    if (!theatre)
        return;
    // Taken out of the list before the delete, so the strategy does not keep a dangling pointer.
    // The strategy exists, since the lookup above needed it.
    FindStrategy(m_country)->RemoveAreaTheatre(theatre);
    delete theatre;
}

std::unique_ptr<CCommand> CRemoveTheatreCommand::Clone(const CString&) const
{
    return std::make_unique<CRemoveTheatreCommand>(m_country, m_id);
}

// Starts with an empty theatre because WriteFields and Execute dereference m_theatre without a
// test.
CAlterTheatreCommand::CAlterTheatreCommand() : CCommand(kType), m_theatre(std::make_shared<CTheatre>())
{
}

// The theatre must not be null, for the same reason as in the default constructor.
CAlterTheatreCommand::CAlterTheatreCommand(const CID& id, std::unique_ptr<CTheatre> theatre)
    : CCommand(kType), m_id(id), m_theatre(std::move(theatre))
{
}

void CAlterTheatreCommand::WriteFields(CTokenWriter& writer)
{
    writer.WriteKeyID(kKeywordId, m_id);
    writer.WriteObject(kKeywordTheatre, *m_theatre);
    CCommand::WriteFields(writer);
}

void CAlterTheatreCommand::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordId) {
        m_id = reader.ReadID();
    } else if (key == kKeywordTheatre) {
        // Read into a fresh theatre: filling the old one would change it for every clone that
        // shares it.
        m_theatre = std::make_shared<CTheatre>();
        ReadTheatreBlock(reader, *m_theatre);
    } else {
        CCommand::ReadField(reader, key);
    }
}

CTheatre* CAlterTheatreCommand::FindLiveTheatre() const
{
    // The command carries no country tag, so the object found by id supplies it first;
    // FindCountryTheatre then confirms that this country's strategy really lists the theatre.
    auto* theatre = m_id == CID() ? nullptr : dynamic_cast<CTheatre*>(LookupPersistentObject(m_id));
    return theatre ? FindCountryTheatre(theatre->GetCountry(), m_id) : nullptr;
}

bool CAlterTheatreCommand::IsValid()
{
    return FindLiveTheatre() != nullptr;
}

bool CAlterTheatreCommand::IsAllowedFrom(const CCommandSender& sender)
{
    // The country comes from the live theatre, not from the block carried, so the block's contents
    // have no say in who may send the command.
    const CTheatre* live = FindLiveTheatre();
    return live && ControlsCountry(sender, live->GetCountry());
}

int CAlterTheatreCommand::GetActingCountryIndex()
{
    const CTheatre* live = FindLiveTheatre();
    return live ? live->GetCountry().GetIndex() : kNoActingCountry;
}

void CAlterTheatreCommand::Execute()
{
    // The live object stays in place and takes new values, so the strategy's pointer to it remains
    // valid.
    if (CTheatre* live = FindLiveTheatre())
        live->Assign(*m_theatre);
}

std::unique_ptr<CCommand> CAlterTheatreCommand::Clone(const CString&) const
{
    auto clone = std::make_unique<CAlterTheatreCommand>();
    clone->m_id = m_id;
    clone->m_theatre = m_theatre;
    return clone;
}
