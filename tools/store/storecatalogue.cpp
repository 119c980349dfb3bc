/*
 * Turns the catalogue text file into accounts and items held in memory, and makes the password
 * digests that accounts are checked against. LoadStoreCatalogue splits each line into fields and
 * picks a reader by the first one; the reader checks its fields before it adds a record, so a
 * rejected line leaves the catalogue as it was. A file that cannot be opened yields an empty
 * catalogue without a message.
 */
#include "tools/store/storecatalogue.h"

#include <fstream>
#include <iostream>
#include <memory>

#include "morvanelib/core/sha256.h"
#include "source/store/filedigest.h"
#include "tools/store/storewire.h"

namespace
{

// Empty pieces are dropped: "a,,b," gives a and b, and empty text gives an empty set.
std::set<std::string> SplitIds(const std::string& text)
{
    std::set<std::string> ids;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            ids.insert(text.substr(start, end - start));
        start = end + 1;
    }
    return ids;
}

bool ReadAccount(const std::vector<std::string>& fields, SStoreCatalogue& catalogue)
{
    SStoreAccount account;
    if (fields.size() != 5 || fields[1].empty() || !ParseWireNumber(fields[3], 0, INT32_MAX, account.credits))
        return false;
    account.name = fields[1];
    account.passwordDigest = fields[2];
    account.owned = SplitIds(fields[4]);
    catalogue.accounts.push_back(account);
    return true;
}

bool ReadItem(const std::vector<std::string>& fields, SStoreCatalogue& catalogue)
{
    SStoreItem item;
    if ((fields.size() != 8 && fields.size() != 9) || fields[1].empty() ||
        !ParseWireNumber(fields[2], 0, INT32_MAX, item.price))
        return false;
    item.id = fields[1];
    item.flag = fields[3];
    item.fields = {{"name", fields[4]}, {"desc", fields[5]}, {"filename", fields[6]}, {"version", fields[7]}};
    // The file is digested once, at load, so replacing it later does not change the checksum sent
    // to clients.
    item.fields["chksum"] =
        fields.size() == 9 ? fields[8] : ComputeFileDigest((catalogue.folder + "/files/" + fields[6]).c_str());
    catalogue.items.push_back(item);
    return true;
}

} // namespace

SStoreCatalogue LoadStoreCatalogue(const std::string& folder)
{
    SStoreCatalogue catalogue;
    // Must be set before the first line is read, because ReadItem builds file paths from it.
    catalogue.folder = folder;
    const std::string path = folder + "/catalogue.txt";
    std::ifstream file(path);
    std::string line;
    int lineNumber = 0;
    while (std::getline(file, line)) {
        ++lineNumber;
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> fields = SplitWireFields(line);
        const bool read = fields[0] == "account" ? ReadAccount(fields, catalogue)
                          : fields[0] == "item"  ? ReadItem(fields, catalogue)
                                                 : false;
        if (!read)
            std::cerr << path << " line " << lineNumber << ": not an account or item line, skipped\n";
    }
    return catalogue;
}

std::string StorePasswordDigest(const std::string& name, const std::string& password)
{
    // Hashing the name along with the password gives two accounts with the same password different
    // digests.
    const std::string text = name + ":" + password;
    return ComputeSha256Hex(reinterpret_cast<const unsigned char*>(text.data()), text.size()).GetCharPtr();
}
