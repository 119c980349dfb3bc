#pragma once

class CKovDate;

// The scenario's histories, which move the world between two dates. Stands
// for the history database until the scenario history comes: it applies
// the undated entries of the province and country files that set up the
// start (owner, controller, cores, buildings, capital) and nothing else.
class CHistoryDataBase
{
public:
    // Forwards applies the entries after from up to to; backwards undoes the
    // entries after to. So far only a window holding the undated entries
    // does anything: it reads the files and applies them.
    void Execute(const CKovDate& from, const CKovDate& to);
};

// Made on first use.
CHistoryDataBase& GetHistoryDataBase();
// Released at shut-down (source/app/programobjects.h).
void DestroyHistoryDataBase();
