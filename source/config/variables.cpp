/*
 * Saves and loads script variables as pairs of name and number, the name itself serving as the
 * key.
 */
#include "source/config/variables.h"

#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"

void CVariables::WriteFields(CTokenWriter& writer)
{
    Walk([&writer](const CVariable* variable) {
        // A zero can be left out, since asking for a missing variable creates it with 0 again.
        if (variable->value.GetRaw() != 0)
            writer.WriteFixedPointNamed(variable->name, variable->value);
    });
}

void CVariables::ReadField(CTokenReader& reader, int)
{
    // The name comes from the key's text, so the numeric key is not needed.
    CVariable* variable = new CVariable{reader.GetKey().text, CFixedPoint()};
    reader.ReadFixedPoint(variable->value);
    Replace(variable);
}

void CVariables::SetVariable(const CString& name, CFixedPoint value)
{
    if (CVariable* variable = GetOrCreate(name))
        variable->value = value;
}

CFixedPoint CVariables::GetVariable(const CString& name)
{
    const CVariable* variable = GetOrCreate(name);
    // Without a record the answer is 0, and SetVariable does nothing.
    return variable ? variable->value : CFixedPoint();
}
