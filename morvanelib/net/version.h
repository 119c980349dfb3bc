#pragma once

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"

// Identifies a build of the program and of its data: machines play together
// only when their records are the same.
class CVersion : public CPersistent
{
public:
    explicit CVersion(const CString& name = CString());

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    // Checksums and name; the minimum value is not compared.
    bool IsSame(const CVersion& other) const;
    // The name and four check letters made from the checksums: "name (ABCD)".
    CString ToString() const;

    const CString& GetName() const { return m_name; }
    int GetExecutableChecksum() const { return m_executableChecksum; }
    int GetDataChecksum() const { return m_dataChecksum; }
    CFixedPoint GetMinimumValue() const { return m_minimumValue; }
    void SetExecutableChecksum(int checksum) { m_executableChecksum = checksum; }
    void SetDataChecksum(int checksum) { m_dataChecksum = checksum; }
    void SetMinimumValue(CFixedPoint value) { m_minimumValue = value; }

    // Adds the file's SumFileBytes to the data checksum and answers it.
    int AddFileChecksum(const CString& path);
    // Adds the sums of the files that the pattern ("folder\*.txt") lists to
    // the data checksum. With recurse, every sub-folder but ".svn" is summed
    // whole, "*.*"; without, a folder the pattern lists adds nothing.
    void AddFolderChecksum(const CString& pattern, bool recurse);

private:
    void AddToDataChecksum(int sum);

    CFixedPoint m_minimumValue;
    int m_executableChecksum = 0;
    int m_dataChecksum = 0;
    CString m_name;
};

// The sum of the file's bytes, each 0 to 255, wrapping at 32 bits; 0 for a
// file that cannot be opened.
int SumFileBytes(const CString& path);
