#pragma once

#include "morvanelib/net/command.h"
#include "morvanelib/tokens/cid.h"
#include "source/script/eventscope.h"

class CEvent;

// The choice of an option of a fired event, from the AI or the player's
// window: the only way a choice reaches the game. It runs on every machine,
// shows the news of the event and applies the option in the event's scope.
class CSelectEventOptionCommand : public CCommand
{
public:
    static constexpr int kType = 797;

    CSelectEventOptionCommand();
    CSelectEventOptionCommand(CEvent& event, const CEventScope& scope, int option);
    CSelectEventOptionCommand(const CSelectEventOptionCommand& other);

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    // A registered event fired in this scope for its country and not yet
    // answered, an option it has (0 when it has none) and a sound scope.
    bool IsValid() override;
    // Only the machine that leads the event's country chooses for it.
    bool IsAllowedFrom(const CCommandSender& sender) override;
    int GetActingCountryIndex() override;
    void Execute() override;
    bool IsSessionCommand() const override { return false; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

    const CID& GetEventId() const { return m_eventId; }
    int GetOption() const { return m_option; }
    const CEventScope& GetScope() const { return m_scope; }

private:
    CEvent* Resolve();
    void ShowNews(CEvent& event);

    CEvent* m_event = nullptr;
    CID m_eventId;
    int m_option = 0;
    CEventScope m_scope;
};
