#pragma once

class CScreenDriver;

// A hosted game of two, Bob playing France from another machine: the chat
// window opened with Tab, a line typed and sent with Enter, Bob's answer
// come in, and the pointer resting on Bob's shield.
void PlayChatWindow(CScreenDriver& driver);
// The sent line went to both players as one line of the local player's.
void CheckChatLineSent(CScreenDriver& driver);
