/*
 * Saves and restores script flags held in the inherited record tree. A cleared flag needs no saved
 * line, because GetOrCreate makes an absent one cleared.
 */
#include "source/config/flags.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"

void CFlags::WriteFields(CTokenWriter& writer)
{
    Walk([&writer](const CFlag* flag) {
        if (flag->set)
            writer.WriteKeywordNamed(flag->name, kKeywordYes);
    });
}

void CFlags::ReadField(CTokenReader& reader, int)
{
    // The key itself is the flag's name; a value other than yes stores it cleared. Both are taken
    // before SkipValue moves on.
    Replace(new CFlag{reader.GetKey().text, reader.GetValue().IsType(kKeywordYes)});
    reader.SkipValue();
}

void CFlags::SetFlag(const CString& name)
{
    if (CFlag* flag = GetOrCreate(name))
        flag->set = true;
}

void CFlags::ClrFlag(const CString& name)
{
    if (CFlag* flag = GetOrCreate(name))
        flag->set = false;
}

bool CFlags::HasFlag(const CString& name)
{
    const CFlag* flag = GetOrCreate(name);
    return flag && flag->set;
}
