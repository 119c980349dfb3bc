#pragma once

#include "source/script/effect.h"

class CGoodsPool;
class CProvince;

// Adds the whole amount to one goods of the scope's province when it has
// one, else of the stockpile its country uses. A province gets supplies and
// money in its own stockpile, the raw materials as what it can produce.
class CGoodsPoolEffect : public CIntEffect
{
public:
    void Execute(CEventScope& scope, int argument) override;
    CString GetDescription(CEventScope& scope, const CString& prefix, int extra) override;

protected:
    // The goods and the stem of its description keys ("CRUDE_OIL").
    CGoodsPoolEffect(int category, const char* keyStem) : m_category(category), m_keyStem(keyStem) {}

private:
    CGoodsPool* FindPool(CProvince* province, const CEventScope& scope) const;

    int m_category;
    const char* m_keyStem;
};

// "crude_oil"
class COilPoolEffect final : public CGoodsPoolEffect
{
public:
    COilPoolEffect();
    const char* GetClassName() const override { return "COilPoolEffect"; }
};

// "metal"
class CMetalPoolEffect final : public CGoodsPoolEffect
{
public:
    CMetalPoolEffect();
    const char* GetClassName() const override { return "CMetalPoolEffect"; }
};

// "energy"
class CEnergyPoolEffect final : public CGoodsPoolEffect
{
public:
    CEnergyPoolEffect();
    const char* GetClassName() const override { return "CEnergyPoolEffect"; }
};

// "rare_materials"
class CRareMaterialsPoolEffect final : public CGoodsPoolEffect
{
public:
    CRareMaterialsPoolEffect();
    const char* GetClassName() const override { return "CRareMaterialsPoolEffect"; }
};

// "supplies"
class CSuppliesPoolEffect final : public CGoodsPoolEffect
{
public:
    CSuppliesPoolEffect();
    const char* GetClassName() const override { return "CSuppliesPoolEffect"; }
};

// "money"
class CMoneyPoolEffect final : public CGoodsPoolEffect
{
public:
    CMoneyPoolEffect();
    const char* GetClassName() const override { return "CMoneyPoolEffect"; }
};

// "national_unity": the amount scaled by the country's unity effect
// modifier, kept within 1 and 100.
class CNationalUnityEffect final : public CIntEffect
{
public:
    void Execute(CEventScope& scope, int argument) override;
    CString GetDescription(CEventScope& scope, const CString& prefix, int extra) override;
    const char* GetClassName() const override { return "CNationalUnityEffect"; }
};

// "manpower": the country's pool, never below 0.
class CManpowerEffect final : public CValueEffect
{
public:
    void Execute(CEventScope& scope, int argument) override;
    CString GetDescription(CEventScope& scope, const CString& prefix, int extra) override;
    const char* GetClassName() const override { return "CManpowerEffect"; }
};

// "change_manpower": the scope province's manpower, never below 0, with a
// history entry.
class CChangeManpowerEffect final : public CValueEffect
{
public:
    void Execute(CEventScope& scope, int argument) override;
    CString GetDescription(CEventScope& scope, const CString& prefix, int extra) override;
    const char* GetClassName() const override { return "CChangeManpowerEffect"; }
};

// "war_exhaustion": the country's war exhaustion, never below 0.
class CWarexhaustionEffect final : public CValueEffect
{
public:
    void Execute(CEventScope& scope, int argument) override;
    CString GetDescription(CEventScope& scope, const CString& prefix, int extra) override;
    const char* GetClassName() const override { return "CWarexhaustionEffect"; }
};

// "neutrality": the country's neutrality, never below 0, recorded in its
// history.
class CNeutralityEffect final : public CValueEffect
{
public:
    void Execute(CEventScope& scope, int argument) override;
    CString GetDescription(CEventScope& scope, const CString& prefix, int extra) override;
    const char* GetClassName() const override { return "CNeutralityEffect"; }
};

// "dissent": the country's dissent, never below 0.
class CDissentEffect final : public CValueEffect
{
public:
    void Execute(CEventScope& scope, int argument) override;
    CString GetDescription(CEventScope& scope, const CString& prefix, int extra) override;
    const char* GetClassName() const override { return "CDissentEffect"; }
};
