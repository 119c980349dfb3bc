/*
 * Reads a type from its layout block, then files it twice: in the name index that finds it and in
 * the list that owns it.
 */
#include "morvanelib/gui/guitypetable.h"

#include "morvanelib/gui/guitype.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/blockvalue.h"
#include "morvanelib/tokens/tokenreader.h"

// Constructor and destructor are defined in this file because the header only declares CGuiType,
// and deleting the owned types needs its full definition.
CGuiTypeTable::CGuiTypeTable() = default;

CGuiTypeTable::~CGuiTypeTable() = default;

CGuiType* CGuiTypeTable::ReadType(CTokenReader& reader, std::unique_ptr<CGuiType> type)
{
    // Taken before the block is read, since reading moves the reader on and the message should
    // name the block's start.
    const int line = reader.GetLineNumber();
    if (!ReadBlockInto(reader, *type))
        return nullptr;
    if (type->GetName().IsEmpty())
    {
        CLogStream(__FILE__, __LINE__, LOG_ERROR)
            << "Layout block of " << type->GetClassName() << " without a name in file "
            << reader.GetFileName() << ", line " << line << ": dropped.\n";
        return nullptr;
    }
    // The plain pointer is kept because the move into m_types empties the unique_ptr.
    CGuiType* filed = type.get();
    m_names.Add(filed->GetName(), filed);
    m_types.push_back(std::move(type));
    return filed;
}
