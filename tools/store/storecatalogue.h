#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

// What the stand-in store service sells: accounts with their credits and
// owned items, and items whose files lie in the catalogue's "files" folder.

struct SStoreAccount
{
    std::string name;
    // SHA-256 of "name:password", as hex.
    std::string passwordDigest;
    long long credits = 0;
    std::set<std::string> owned;
};

struct SStoreItem
{
    std::string id;
    long long price = 0;
    // The state flag of an item not owned; owned ones read "1".
    std::string flag;
    std::map<std::string, std::string> fields;
};

struct SStoreCatalogue
{
    std::string folder;
    std::vector<SStoreAccount> accounts;
    std::vector<SStoreItem> items;
};

// Reads folder/catalogue.txt: tab-separated lines
//   account  name  password-digest  credits  owned,ids
//   item  id  price  flag  name  desc  filename  version  [chksum]
// '#' starts a comment line. A bad line is reported with its file and line
// and skipped. Without a chksum, it is the MD5 of the item's file.
SStoreCatalogue LoadStoreCatalogue(const std::string& folder);

// The digest that an account line keeps for a password.
std::string StorePasswordDigest(const std::string& name, const std::string& password);
