#pragma once

#include "morvanelib/core/string.h"
#include "morvanelib/core/ternary.h"

// A case-insensitive name tree that owns its records { name, value }.
template <typename T>
class CRecordTree : public CTernary<T*>
{
public:
    ~CRecordTree() override { this->DeleteValues(); }

    // Deletes every record.
    void RemoveAll()
    {
        this->DeleteValues();
        this->Clear();
    }

protected:
    // Creates a missing record with a zero value. The tree holds no empty
    // name, so an empty name has no record.
    T* GetOrCreate(const CString& name)
    {
        if (name.IsEmpty())
            return nullptr;
        T* record = this->Find(name);
        if (!record) {
            record = new T{name, {}};
            this->Insert(name, record);
        }
        return record;
    }

    // The record takes the place of one of the same name.
    void Replace(T* record)
    {
        if (record->name.IsEmpty()) {
            delete record;
            return;
        }
        delete this->Find(record->name);
        this->Insert(record->name, record);
    }
};
