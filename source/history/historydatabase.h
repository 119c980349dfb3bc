#pragma once

class CKovDate;

// The scenario's histories, which move the world between two dates. Stands
// for the history database until the scenario history comes: there are no
// histories to run yet.
class CHistoryDataBase
{
public:
    // Forwards applies the entries after from up to to; backwards undoes the
    // entries after to.
    void Execute(const CKovDate&, const CKovDate&) {}
};

// Made on first use.
CHistoryDataBase& GetHistoryDataBase();
// Released at shut-down (source/app/programobjects.h).
void DestroyHistoryDataBase();
