#pragma once

#include "morvanelib/net/command.h"
#include "source/country/countrytag.h"
#include "source/game/ref.h"

class CCountry;
class CDeployment;
class CProvince;
class CUnit;

// Places a waiting deployment of the country's queue: under a unit of the
// country that can take it when the target names one, else in the location,
// which must take it. Only the machine that leads the country may send it.
class CDeployUnitCommand : public CCommand
{
public:
    static constexpr int kType = 1150;

    CDeployUnitCommand() : CCommand(kType) {}
    CDeployUnitCommand(const CCountryTag& country, const CID& deployment, const CID& target, int location);

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    bool IsValid() override;
    bool IsAllowedFrom(const CCommandSender& sender) override;
    int GetActingCountryIndex() override { return m_country.GetIndex(); }
    void Execute() override;
    bool IsSessionCommand() const override { return false; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

private:
    // The deployment when it still waits on the country's queue.
    CDeployment* FindDeployment(const CCountry& country);
    // The target when it is a unit; null when the id names nothing.
    CUnit* FindTarget();
    // The location when it is a province that takes the deployment.
    CProvince* FindLocation(const CDeployment& deployment) const;

    CCountryTag m_country;
    CRef m_deployment;
    CRef m_target;
    int m_location = 0;
};
