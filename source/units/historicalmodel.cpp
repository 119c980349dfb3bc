#include "source/units/historicalmodel.h"

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/economy/technology.h"
#include "source/units/subunitdefinition.h"

void CHistoricalModel::ReadField(CTokenReader& reader, int)
{
    const CString key(reader.GetKey().text);
    const CTechnology* technology = GetTechnologyDataBase().GetTechnologyByName(key);
    if (!technology) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Unknown technology type'" << key << "' for "
                                                  << m_country.GetLetters() << " -" << m_type->GetKey() << "\n";
    } else if (!technology->HasUnitBlock(*m_type)) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << key << " is not a valid tech for " << m_country.GetLetters()
                                                  << " -" << m_type->GetKey() << "\n";
    } else {
        int level = 0;
        reader.ReadInt(level);
        AddLevel(technology, level);
        return;
    }
    reader.SkipValue();
}
