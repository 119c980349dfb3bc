#include "source/script/trigger.h"

#include "morvanelib/tokens/tokenreader.h"

CTrigger::~CTrigger()
{
    DeleteAll();
}

void CTrigger::HandleToken(CTokenReader& reader, int)
{
    reader.SkipValue();
}

bool CAndTrigger::IsTrue(CEventScope& scope)
{
    for (CNode* node = GetHead(); node; node = node->next) {
        if (!node->value->IsTrue(scope))
            return false;
    }
    return true;
}
