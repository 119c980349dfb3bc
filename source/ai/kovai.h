#pragma once

class CCountryTag;

// The AI of one country. Stands for the AI until it comes: it knows its
// country and whether it runs it, and its hourly job does nothing.
class CKovAI
{
public:
    CKovAI(const char* tagLetters, int countryIndex);

    // One AI job: the country's AI step of the hour, while the AI runs it.
    void Update();
    bool IsActive() const { return m_active; }
    void SetActive(bool active) { m_active = active; }
    const char* GetTagLetters() const { return m_tagLetters; }
    int GetCountryIndex() const { return m_countryIndex; }
    // Chooses the list of AI jobs the object's hourly work goes to.
    int GetJobNumber() const { return 0; }
    // The hours that the AI ran its country.
    int GetUpdateCount() const { return m_updates; }

private:
    // Stands for the foreign minister until it comes: once a day a computer
    // country takes every diplomatic decision offered to it and allowed.
    void TakeOfferedDecisions();

    char m_tagLetters[4] = {};
    int m_countryIndex;
    bool m_active = true;
    int m_updates = 0;
};

// Tells the AI of an event between two countries (20: they went to war with
// each other, 19: their war ended). Until the AI subscribes to events the
// notice is logged on the AI channel.
void NotifyAISubscribers(int event, const CCountryTag& first, const CCountryTag& second);
