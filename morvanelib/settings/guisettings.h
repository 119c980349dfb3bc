#pragma once

#include "morvanelib/text/grammartags.h"
#include "morvanelib/tokens/persistent.h"

// The "gui" block of the settings file: the interface language, held as the
// grammar request with which texts are rendered in it.
class CGuiSettings : public CPersistent
{
public:
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    CGrammarTags m_language{0, 0, 0, 1};
};
