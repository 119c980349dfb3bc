#pragma once

// A reference to a country: three letters and the country's index; "---"
// with index 0 means no country.
class CCountryTag
{
public:
    CCountryTag() : CCountryTag("---", 0) {}
    CCountryTag(const char* letters, int index) : m_letters{}, m_index(index)
    {
        for (int position = 0; position < 3 && letters[position] != '\0'; ++position)
            m_letters[position] = letters[position];
    }

    int GetIndex() const { return m_index; }
    const char* GetLetters() const { return m_letters; }

private:
    char m_letters[4];
    int m_index;
};
