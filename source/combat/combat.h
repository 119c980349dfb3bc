#pragma once

// The kinds of battle.
enum ECombatKind
{
    kCombatLand = 1,
    kCombatNaval = 2,
    kCombatAir = 3,
};

// A battle in a province. So far only its kind.
class CCombat
{
public:
    explicit CCombat(ECombatKind kind) : m_kind(kind) {}
    CCombat(const CCombat&) = delete;
    CCombat& operator=(const CCombat&) = delete;
    virtual ~CCombat() = default;

    virtual int GetKind() const { return m_kind; }

private:
    ECombatKind m_kind;
};
