/*
 * Adapts the observer interfaces to pointers to member functions, so one owner can bind a
 * different member to each event of each widget it listens to. An adapter inherits its interface
 * publicly and CObserverGlue privately, keeps the pointers given at construction, and hands them
 * with the event's arguments to Forward, which calls them on the owner. The scrollbar's change
 * event goes round Forward, because its constructor has already refused a null there. No
 * constructor here subscribes to a widget, so whoever makes an adapter adds it to the widget and
 * removes it again before the adapter or its owner ends.
 */
#pragma once

#include <cstddef>
#include <stdexcept>

#include "morvanelib/gui/observers.h"

// Glue lets a screen hear a widget's events in member functions of its own:
// each event calls the member bound to it at construction, in the order the
// constructor takes them, and a null member leaves the event unheard. A glue
// object does not detach itself when it ends.
template <typename T>
class CObserverGlue
{
protected:
    // The owner is stored unchecked, so it must be a live object whenever an event with a bound
    // member arrives.
    explicit CObserverGlue(T* owner) : m_owner(owner) {}

    // The member's type is deduced apart from the arguments, so one template serves void (T::*)()
    // with an empty pack and void (T::*)(TScrollbar*, int) with two. Arguments are copied, which
    // is cheap here as the adapters pass pointers and ints.
    template <typename TMember, typename... TArguments>
    void Forward(TMember member, TArguments... arguments) const
    {
        // Calling through a null member pointer is undefined behaviour; this test is what lets the
        // constructors default their parameters to nullptr.
        if (member)
            (m_owner->*member)(arguments...);
    }

    // Borrowed, not owned: the glue does not delete it.
    T* m_owner;
};

template <typename T>
class CButtonObserverGlue : public CButtonObserver, private CObserverGlue<T>
{
public:
    using Notification = void (T::*)();
    using ButtonNotification = void (T::*)(CButton*);

    // The first six members share one type, and so do the last three, so two swapped arguments
    // still compile and bind the wrong event. To bind a later one alone, pass nullptr for those
    // before it: (owner, nullptr, &T::X) hears Pressed and nothing else.
    explicit CButtonObserverGlue(T* owner, Notification clicked = nullptr,
                                 Notification pressed = nullptr, Notification released = nullptr,
                                 Notification repeated = nullptr, Notification entered = nullptr,
                                 Notification doubleClicked = nullptr,
                                 ButtonNotification buttonClicked = nullptr,
                                 ButtonNotification buttonRightClicked = nullptr,
                                 ButtonNotification buttonDoubleClicked = nullptr)
        : CObserverGlue<T>(owner), m_clicked(clicked), m_pressed(pressed), m_released(released),
          m_repeated(repeated), m_entered(entered), m_doubleClicked(doubleClicked),
          m_buttonClicked(buttonClicked), m_buttonRightClicked(buttonRightClicked),
          m_buttonDoubleClicked(buttonDoubleClicked)
    {
    }

    // The this-> is required: the base class depends on T, so a bare Forward would not be looked
    // up in it.
    void Clicked() override { this->Forward(m_clicked); }
    void Pressed() override { this->Forward(m_pressed); }
    void Released() override { this->Forward(m_released); }
    void Repeated() override { this->Forward(m_repeated); }
    void Entered() override { this->Forward(m_entered); }
    void DoubleClicked() override { this->Forward(m_doubleClicked); }
    void ButtonClicked(CButton* button) override { this->Forward(m_buttonClicked, button); }
    // The pointer is handed on as it came and can be null, since CPartButton sends null with this
    // event; the bound member has to allow for that.
    void ButtonRightClicked(CButton* button) override
    {
        this->Forward(m_buttonRightClicked, button);
    }
    void ButtonDoubleClicked(CButton* button) override
    {
        this->Forward(m_buttonDoubleClicked, button);
    }

private:
    Notification m_clicked;
    Notification m_pressed;
    Notification m_released;
    Notification m_repeated;
    Notification m_entered;
    Notification m_doubleClicked;
    ButtonNotification m_buttonClicked;
    ButtonNotification m_buttonRightClicked;
    ButtonNotification m_buttonDoubleClicked;
};

template <typename T>
class CCheckBoxObserverGlue : public CCheckBoxObserver, private CObserverGlue<T>
{
public:
    using Notification = void (T::*)();
    using CheckBoxNotification = void (T::*)(CCheckBox*);

    // The three plain notifications can be mixed up without a compile error; the fourth differs in
    // type because it also receives the check box.
    explicit CCheckBoxObserverGlue(T* owner, Notification changed = nullptr,
                                   Notification checked = nullptr,
                                   Notification unchecked = nullptr,
                                   CheckBoxNotification checkBoxChecked = nullptr)
        : CObserverGlue<T>(owner), m_changed(changed), m_checked(checked),
          m_unchecked(unchecked), m_checkBoxChecked(checkBoxChecked)
    {
    }

    void OnCheckBoxChanged() override { this->Forward(m_changed); }
    void OnChecked() override { this->Forward(m_checked); }
    void OnUnchecked() override { this->Forward(m_unchecked); }
    void OnCheckBoxChecked(CCheckBox* checkBox) override
    {
        this->Forward(m_checkBoxChecked, checkBox);
    }

private:
    Notification m_changed;
    Notification m_checked;
    Notification m_unchecked;
    CheckBoxNotification m_checkBoxChecked;
};

// Every scrollbar glue hears OnScrollbarChanged: one made without it is
// refused, at compile time for a literal null.
template <typename T>
class CScrollbarObserverGlue : public CScrollbarObserver, private CObserverGlue<T>
{
public:
    using Notification = void (T::*)();
    using ValueNotification = void (T::*)(TScrollbar*, int);

    // The change notification has no default, unlike in the other adapters, so leaving it out does
    // not compile.
    CScrollbarObserverGlue(T* owner, Notification changed, ValueNotification reservedA = nullptr,
                           ValueNotification reservedB = nullptr,
                           ValueNotification valueChanged = nullptr)
        : CObserverGlue<T>(owner), m_changed(changed), m_reservedA(reservedA),
          m_reservedB(reservedB), m_valueChanged(valueChanged)
    {
        // Catches a null that arrives in a variable, which the deleted overload below cannot see.
        // Throwing here means no object exists with a null m_changed.
        if (!changed)
            throw std::invalid_argument("scrollbar glue without its change notification");
    }
    // A literal nullptr matches std::nullptr_t exactly and so beats the conversion to
    // Notification, which selects this deleted overload. The pack lets it match whatever arguments
    // follow.
    template <typename... TRest>
    CScrollbarObserverGlue(T*, std::nullptr_t, TRest...) = delete;

    // Called without a null test, relying on the check in the constructor; loosening that check
    // means switching this to Forward.
    void OnScrollbarChanged() override { (this->m_owner->*m_changed)(); }
    void OnReservedA(TScrollbar* scrollbar, int value) override
    {
        this->Forward(m_reservedA, scrollbar, value);
    }
    void OnReservedB(TScrollbar* scrollbar, int value) override
    {
        this->Forward(m_reservedB, scrollbar, value);
    }
    void OnValueChanged(TScrollbar* scrollbar, int value) override
    {
        this->Forward(m_valueChanged, scrollbar, value);
    }

private:
    Notification m_changed;
    ValueNotification m_reservedA;
    ValueNotification m_reservedB;
    ValueNotification m_valueChanged;
};

template <typename T>
class CRadioButtonGroupObserverGlue : public CRadioButtonGroupObserver, private CObserverGlue<T>
{
public:
    using Notification = void (T::*)();

    explicit CRadioButtonGroupObserverGlue(T* owner, Notification selectionChanged = nullptr)
        : CObserverGlue<T>(owner), m_selectionChanged(selectionChanged)
    {
    }

    void OnSelectionChanged() override { this->Forward(m_selectionChanged); }

private:
    Notification m_selectionChanged;
};

template <typename T>
class CTextBufferObserverGlue : public CTextBufferObserver, private CObserverGlue<T>
{
public:
    using Notification = void (T::*)();

    // Binding only the text change needs a placeholder in front of it: (owner, nullptr, &T::X).
    explicit CTextBufferObserverGlue(T* owner, Notification eventA = nullptr,
                                     Notification textChanged = nullptr,
                                     Notification eventC = nullptr)
        : CObserverGlue<T>(owner), m_eventA(eventA), m_textChanged(textChanged), m_eventC(eventC)
    {
    }

    void OnTextBufferEventA() override { this->Forward(m_eventA); }
    void OnTextChanged() override { this->Forward(m_textChanged); }
    void OnTextBufferEventC() override { this->Forward(m_eventC); }

private:
    Notification m_eventA;
    Notification m_textChanged;
    Notification m_eventC;
};

template <typename T>
class CChatMessageObserverGlue : public CChatMessageObserver, private CObserverGlue<T>
{
public:
    using Notification = void (T::*)(CChatLine*);

    explicit CChatMessageObserverGlue(T* owner, Notification chatMessage = nullptr)
        : CObserverGlue<T>(owner), m_chatMessage(chatMessage)
    {
    }

    void OnChatMessage(CChatLine* line) override { this->Forward(m_chatMessage, line); }

private:
    Notification m_chatMessage;
};
