#pragma once

#include "morvanelib/core/string.h"
#include "morvanelib/net/command.h"
#include "source/country/countrytag.h"
#include "source/units/divisiontemplate.h"

// The longest name a command may give a province or a template, in bytes.
inline constexpr int kMaxCommandNameLength = 64;
// At most kMaxCommandNameLength bytes and on one line.
bool IsFitCommandName(const CString& name);

// Overwrites one of a country's saved division templates: its brigades, and
// its name when the new one has a name. Only the machine that leads the
// country may send it.
class CChangeTemplateCommand : public CCommand
{
public:
    static constexpr int kType = 1377;

    CChangeTemplateCommand() : CCommand(kType) {}
    CChangeTemplateCommand(const CCountryTag& country, int index, const CDivisionTemplate& division)
        : CCommand(kType), m_country(country), m_index(index), m_template(division)
    {
    }

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    // A saved template of a real country, a fit name and land types.
    bool IsValid() override;
    bool IsAllowedFrom(const CCommandSender& sender) override;
    int GetActingCountryIndex() override { return m_country.GetIndex(); }
    void Execute() override;
    bool IsSessionCommand() const override { return false; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

private:
    CDivisionTemplate* FindSavedTemplate() const;

    CCountryTag m_country;
    int m_index = 0;
    CDivisionTemplate m_template;
};

// Renames a province of the map. Only the machine that leads its owner may
// send it.
class CChangeProvinceNameCommand : public CCommand
{
public:
    static constexpr int kType = 1473;

    CChangeProvinceNameCommand() : CCommand(kType) {}
    CChangeProvinceNameCommand(const CString& name, int location) : CCommand(kType), m_name(name), m_location(location)
    {
    }

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    // A province of the map and a fit name, which may be empty.
    bool IsValid() override;
    bool IsAllowedFrom(const CCommandSender& sender) override;
    int GetActingCountryIndex() override;
    void Execute() override;
    bool IsSessionCommand() const override { return false; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

private:
    CString m_name;
    int m_location = 0;
};
