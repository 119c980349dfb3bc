#pragma once

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"
#include "source/country/countrytag.h"

class CEventScope;
class CInternationalizedText;
struct CToken;

// A consequence of a script: a tree read once from a data file and then, in
// a scope, run or described to the player. A node owns its children, the
// effects of its block, and runs them in file order.
class CEffect : public CList<CEffect*>, public CPersistent
{
public:
    CEffect() = default;
    CEffect(const CEffect&) = delete;
    CEffect& operator=(const CEffect&) = delete;
    ~CEffect() override;

    void ReadField(CTokenReader& reader, int key) override { HandleToken(reader, key); }
    // The keyword factory: makes the child the key names, keeps it and
    // reads its value or block.
    virtual void HandleToken(CTokenReader& reader, int key);
    virtual void HandleValue(const CToken&) {}
    // A single value after the key; the reader tells where bad data stands.
    virtual void ReadValue(CTokenReader& reader);

    // The block's own line and those of its children, a run of like effects
    // described once by its last member.
    virtual CString GetListDescription(CEventScope& scope, int depth, const CString& prefix, int index);
    // One line ending in a line break, or "" for blocks; the prefix holds
    // the items of the earlier members of a merged run.
    virtual CString GetDescription(CEventScope&, const CString&, int) { return CString(); }
    // The item this effect adds to a merged run; "" when it merges with none.
    virtual CString GetMergeText(CEventScope&) { return CString(); }
    virtual void Execute(CEventScope& scope, int argument);
    // The name of the effect's class, which tells the keyword it was made
    // for.
    virtual const char* GetClassName() const { return "CEffect"; }

    // The key that made the effect: a keyword id, or the token type of a
    // key that is no keyword.
    int GetKeywordId() const { return m_keywordId; }
    void SetKeywordId(int keywordId) { m_keywordId = keywordId; }
    bool IsThisValue() const { return m_this; }
    bool IsFromValue() const { return m_from; }

protected:
    // The words "this" and "from" as a value; true when the token is one.
    bool ReadScopeWord(const CToken& value);
    void RunChildren(CEventScope& scope, int argument);
    // The base walker's text of the children, each described at the given
    // depth after the indent; the index grows by the step per described
    // child.
    CString DescribeChildren(CEventScope& scope, int depth, const CString& indent, int index, int indexStep = 0);

private:
    int m_keywordId = 0;
    bool m_this = false;
    bool m_from = false;
};

// A whole number kept in thousandths: "12" and "12.9" are 12000. Its
// keyword's run divides by 1000.
class CIntEffect : public CEffect
{
public:
    void HandleValue(const CToken& value) override;
    CString GetValueDescription(CEventScope& scope, const CString& key) const;
    int GetValue() const { return m_value; }

protected:
    int m_value = 0;
};

// A fixed-point number: "-0.25" is -250.
class CValueEffect : public CEffect
{
public:
    void HandleValue(const CToken& value) override;
    CString GetValueDescription(CEventScope& scope, const CString& key) const;
    CFixedPoint GetValue() const { return m_value; }

protected:
    CFixedPoint m_value;
};

// Only the keyword "yes" is true; "this" and "from" read as false.
class CBoolEffect : public CEffect
{
public:
    void HandleValue(const CToken& value) override;
    CString GetValueDescription(CEventScope& scope, const CString& key) const;
    bool GetValue() const { return m_value; }

protected:
    bool m_value = false;
};

// An effect that acts on another country: a tag, or "this" or "from".
class CCountryTargetEffect : public CEffect
{
public:
    void HandleValue(const CToken& value) override;
    // THIS or FROM of the THIS scope, the owner of its province when it has
    // no such country; else the tag as read, existing or not.
    CCountryTag GetTarget(const CEventScope& scope) const;

private:
    CCountryTag m_tag;
};

// The text with the variables every value kind sets: whether the value
// gains or loses and where the scope stands.
CString RenderValueText(CInternationalizedText& text, const CEventScope& scope, bool gain);

// A fixed-point value whose whole part is kept to what fits 32 bits in
// thousandths; a value beyond is logged and the nearest bound used.
CFixedPoint ReadClampedFixedPoint(const CToken& value);

// The text the player sees of an effect block: worked out in a reseeded
// copy of the scope, so that describing never moves a generator the game
// keeps.
CString DescribeEffects(CEffect& effects, const CEventScope& scope);
