#pragma once

#include <vector>

class CCountry;
class CCountryTag;
class CProvince;
class CRebelType;

// Where rebels rise and what they change: the daily revolt roll, revolts of
// a type, provinces defecting and countries set free. It keeps no state.
class CRebelMessageHandler
{
public:
    // Every province the country controls rolls against its revolt risk,
    // in the order of its controlled list; nothing while no game runs.
    void CheckRevolts(const CCountry& country);
    // Rebels of the type rise in the province, at least 1 strong: the
    // faction of the type there rises again, or a new one is made. The
    // province's revolt risk returns to 0.
    void StartRevolt(CProvince& province, CRebelType& type, int size);
    // The same with the type most likely to rise there; nothing when none.
    void StartRevoltOfDefaultType(CProvince& province, int size);
    // The province goes to the target, whose old owner gains a casus belli
    // against it; nothing for a target that does not exist.
    void Defect(CCountry& target, CProvince& province);
    // The provinces go to the country, which takes cores, its capital, a
    // truce with each former owner and the technologies of the first one.
    void GrantIndependence(const CCountryTag& tag, const std::vector<CProvince*>& provinces);
};

CRebelMessageHandler& GetRebelMessageHandler();
