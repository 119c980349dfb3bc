#pragma once

class CCursorDevice;
class CKeyboardDevice;
struct CInputEvent;

// A screen-level state of the program, driven once per pass of the main
// loop. The devices given by SetContext stay the application's.
class CIdler
{
public:
    virtual ~CIdler() = default;
    virtual void Update() = 0;
    virtual void SetContext(CCursorDevice* pointer, CKeyboardDevice* keyboard) = 0;
    virtual void Enter() = 0;
    virtual void Leave() = 0;
    virtual void AfterEnter() {}
    virtual void QueueInputEvent(const CInputEvent&) {}
};

// The idler of an application before its first screen.
class CNullIdler : public CIdler
{
public:
    void Update() override {}
    void SetContext(CCursorDevice*, CKeyboardDevice*) override {}
    void Enter() override {}
    void Leave() override {}
};
