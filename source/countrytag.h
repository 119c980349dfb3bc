#pragma once

// A reference to a country: its three-letter tag with the country's index in
// the country database. Tags are values, copied freely; two tags are equal
// when their indexes are.
class CCountryTag
{
public:
    constexpr CCountryTag() : CCountryTag("---", 0) {}
    // Reads at most the first three letters; a shorter text leaves the rest
    // zero.
    constexpr CCountryTag(const char* letters, int index) : m_index(index)
    {
        for (int position = 0; position < 3 && letters[position] != '\0'; ++position)
            m_letters[position] = letters[position];
    }

    constexpr const char* GetLetters() const { return m_letters; }
    constexpr int GetIndex() const { return m_index; }

    friend constexpr bool operator==(const CCountryTag& a, const CCountryTag& b)
    {
        return a.m_index == b.m_index;
    }

private:
    char m_letters[4] = {};
    int m_index;
};

// The tag that stands for no country.
inline constexpr CCountryTag kNullCountryTag("---", 0);
