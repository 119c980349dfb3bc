#pragma once

#include <memory>

#include "morvanelib/tokens/cid.h"
#include "morvanelib/tokens/persistent.h"
#include "source/country/countrytag.h"

class CSimpleRandom;
struct CCommandSender;

// Call sites of the shared generator whose draws seed the scopes of runs
// that change the game: the event pulse, the surrender check and the start
// of a mission. Scopes that only evaluate are seeded with 0.
constexpr int kEventPulseSeedSite = 32;
constexpr int kSurrenderSeedSite = 5;
constexpr int kMissionSeedSite = 45;
constexpr int kDecisionSeedSite = 46;

// The context in which a script's triggers are tested and its effects run:
// the country and province it speaks of, what caused it (FROM), the rebel
// faction involved, the scope the evaluation began in (THIS) and a generator
// of its own, so that every machine draws the same numbers for the same run.
// A scope is a value; copies keep the generator's state and the THIS scope.
// The generator is the seed and the number of draws taken from it: a scope
// builds it only when it draws, so that the many copies that scoped blocks
// make cost little.
class CEventScope : public CPersistent
{
public:
    explicit CEventScope(int seed);
    // Scoped blocks copy the scope for every candidate they test: the copy
    // stays inline and leaves the generator to be built when it draws.
    CEventScope(const CEventScope& other) : CPersistent(other), m_seed(other.m_seed), m_thisScope(other.m_thisScope)
    {
        CopyFields(other);
    }
    CEventScope& operator=(const CEventScope& other);
    ~CEventScope() override = default;

    // Saved: only what is set, then "seed" and, after draws, "count".
    void WriteFields(CTokenWriter& writer) override;
    // The generator continues where the written scope stood; a province id
    // outside the province list, or a count of draws beyond any run, leaves
    // the scope invalid.
    void ReadField(CTokenReader& reader, int key) override;

    // THIS country: the THIS scope's own country, else the owner of its
    // province, else the null tag. This scope's own country is not looked at.
    CCountryTag GetCountry() const;
    const CCountryTag& GetOwnCountry() const { return m_country; }
    void SetCountry(const CCountryTag& country) { m_country = country; }
    int GetProvince() const { return m_province; }
    void SetProvince(int province) { m_province = province; }
    const CCountryTag& GetFromCountry() const { return m_fromCountry; }
    void SetFromCountry(const CCountryTag& country) { m_fromCountry = country; }
    int GetFromProvince() const { return m_fromProvince; }
    void SetFromProvince(int province) { m_fromProvince = province; }
    const CID& GetRebelFaction() const { return m_rebelFaction; }
    void SetRebelFaction(const CID& faction) { m_rebelFaction = faction; }
    int GetSeed() const { return m_seed; }
    int GetDrawCount() const { return m_drawCount; }

    const CEventScope& GetThisScope() const { return *m_thisScope; }
    // A holder that keeps a copy beyond the run that made it calls this
    // before it evaluates anything in it: the scope it was copied from may
    // be gone.
    void MakeOwnOrigin() { m_thisScope = this; }
    void SetOrigin(const CEventScope& origin) { m_thisScope = &origin; }

    bool IsValid() const { return m_valid; }
    bool IsUnknownKey() const { return m_unknownKey; }
    void MarkInvalid() { m_valid = false; }
    void MarkUnknownKey();

    // The next draw of the scope's own generator, counted for the save.
    int DrawInteger();
    // The generator starts again from the seed.
    void ReseedRandom();
    // The generator starts again from a new seed.
    void ReseedRandom(int seed)
    {
        m_seed = seed;
        ReseedRandom();
    }

    // A scope from another machine acts only for a country that machine
    // controls: its own country, else its province's owner.
    bool IsAllowedFrom(const CCommandSender& sender) const;

private:
    CSimpleRandom& GetGenerator();
    // Everything but the built generator.
    void CopyFields(const CEventScope& other)
    {
        m_country = other.m_country;
        m_province = other.m_province;
        m_valid = other.m_valid;
        m_unknownKey = other.m_unknownKey;
        m_drawCount = other.m_drawCount;
        m_fromCountry = other.m_fromCountry;
        m_fromProvince = other.m_fromProvince;
        m_rebelFaction = other.m_rebelFaction;
    }
    int ReadProvinceId(const CTokenReader& reader);
    void ReadDrawCount(int count);

    // Deletes the generator where its type is known, so that copying and
    // destroying a scope stay inline.
    struct CRandomDeleter
    {
        void operator()(CSimpleRandom* random) const;
    };

    CCountryTag m_country;
    int m_province = 0;
    // Null until the scope draws.
    std::unique_ptr<CSimpleRandom, CRandomDeleter> m_random;
    bool m_valid = true;
    bool m_unknownKey = false;
    int m_seed;
    int m_drawCount = 0;
    const CEventScope* m_thisScope;
    CCountryTag m_fromCountry;
    int m_fromProvince = 0;
    CID m_rebelFaction;
};

// The province with that id; null for 0 or an id outside the province list.
class CProvince;
CProvince* FindScopeProvince(int id);
// 0, the null province, or an id of the province list.
bool IsScopeProvinceId(int id);
