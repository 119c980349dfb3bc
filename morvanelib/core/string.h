#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

class CFixedPoint;

// The engine's 8-bit text (Windows-1252, one byte per character). Positions
// and lengths are int, -1 meaning "not found".
class CString
{
public:
    CString() = default;
    CString(const char* text);
    CString(const char* text, int length);
    explicit CString(const char16_t* text);
    CString(const char16_t* text, int length);

    static CString FromInt(int value);
    static CString FromUnsigned(unsigned int value);
    static CString FromFixedPoint(CFixedPoint value);
    static CString FromFixedPointDecimals(CFixedPoint value, int decimals);
    static CString FromFloat(float value);
    static CString FromFloatDecimals(float value, int decimals);
    static CString FromChar(char character);

    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    const char* GetCharPtr() const { return m_text.c_str(); }
    std::string GetString() const { return m_text; }
    // Neither checks the index; the index equal to the length gives the NUL.
    char GetAt(int index) const { return m_text.c_str()[index]; }
    char* GetBufferAt(int index) { return m_text.data() + index; }

    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
    // Unsigned byte order: upper-case ASCII before lower case, 0x80 and up last.
    friend bool operator<(const CString& a, const CString& b) { return a.m_text < b.m_text; }
    friend bool operator>(const CString& a, const CString& b) { return b.m_text < a.m_text; }

    // Every machine must pick the same hash-table bucket, so bytes from 0x80
    // count as negative.
    unsigned int GetHash() const { return HashText(m_text); }
    // The hash of a text that no CString holds, for a look-up without one.
    static unsigned int HashText(std::string_view text)
    {
        unsigned int hash = 0;
        for (const char character : text)
            hash = (hash + static_cast<unsigned int>(static_cast<signed char>(character))) * 61u;
        return hash;
    }
    bool Equals(std::string_view text) const { return m_text == text; }

    int Find(char character, int start) const;
    int Find(const CString& text, int start) const;
    int ReverseFind(char character, int bound) const;
    // Skips stretches between openers and closers; a character in both sets
    // works like a quote.
    int FindOutside(char separator, int start, const CString& openers,
                    const CString& closers) const;

    CString Mid(int start, int end) const;
    CString Trim() const;
    std::vector<CString> Split(char separator) const;
    std::vector<CString> SplitOutside(char separator, const CString& openers,
                                      const CString& closers) const;

    CString operator+(const CString& other) const;
    CString& operator+=(const CString& other);

    bool Replace(const CString& searched, const CString& replacement);
    void ReplaceChar(char searched, char replacement);
    void ToLower();
    void ToUpper();
    void ToUpperAscii();

    int ToInt() const;
    double ToDouble() const;
    float ToFloat() const;

private:
    std::string m_text;
};

CString operator+(const char* text, const CString& string);
std::ostream& operator<<(std::ostream& stream, const CString& string);

// The shared empty text for getters that return a text by reference.
const CString& GetEmptyString();
