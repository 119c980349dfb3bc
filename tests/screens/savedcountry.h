#pragma once

#include <string>
#include <vector>

// The values of the key among the pairs of the country's top-level block
// of a saved game in text form, in their order, without quotes; pairs of
// nested blocks are left out.
std::vector<std::string> ReadSavedValues(const std::string& save, const char* tag, const char* key);
// The words of the block of the key (a list of values), in their order.
std::vector<std::string> ReadSavedList(const std::string& save, const char* tag, const char* key);
// The words of the first list of the key at the save's top level.
std::vector<std::string> ReadSavedTopLevelList(const std::string& save, const char* key);
// How many blocks of the key the country's block holds at its own level.
int CountSavedBlocks(const std::string& save, const char* tag, const char* key);
// The values of the key among the pairs of the country's block of the
// name (a relation is named by the other country's tag), in their order.
std::vector<std::string> ReadSavedBlockValues(const std::string& save, const char* tag, const char* block,
                                              const char* key);
// The saved unit's own fields and orders: from its identity (the number) to
// the next unit's block.
std::string ReadSavedUnit(const std::string& save, unsigned int idNumber);
// The number of the identity saved under the key (key = { id = N type = T }),
// empty when the text holds none.
std::string ReadSavedIdNumber(const std::string& text, const char* key);
// Whether the save holds a relation of the kind ("alliance", "influence")
// whose first country is the one and second the other.
bool SavesRelation(const std::string& save, const std::string& kind, const std::string& first,
                   const std::string& second);
