/*
 * Declares what each kind of widget reports to its listeners, and names the CObservable
 * instantiation that each kind sends its events through. Pure methods have to be defined by a
 * concrete listener, while those with an empty body may be left alone. Forward declarations are
 * enough for the widgets, since events carry them as pointers.
 */
#pragma once

#include "morvanelib/core/observable.h"

class CButton;
class CChatLine;
class CCheckBox;
class COption;
class TScrollbar;
template <typename T>
class TChoice;

// The interfaces through which widgets report what happens to them. An
// observer is not removed from anything when it is destroyed.

class CButtonObserver
{
public:
    virtual ~CButtonObserver() = default;
    virtual void ButtonClicked(CButton*) {}
    // A CPartButton that follows the pointer sends this on movement while held, not on release.
    virtual void Clicked() = 0;
    virtual void Repeated() = 0;
    // Not once per press: a CPartButton that does not follow sends it again on each update while
    // held and hovered.
    virtual void Pressed() = 0;
    // From a CPartButton it comes after Clicked when the button is let go over it, and without
    // Clicked when let go elsewhere.
    virtual void Released() = 0;
    virtual void Entered() = 0;
    virtual void ButtonDoubleClicked(CButton*) {}
    virtual void DoubleClicked() {}
    // The button may be null, as it is from CPartButton, so test it before use.
    virtual void ButtonRightClicked(CButton*) {}
};

class CCheckBoxObserver
{
public:
    virtual ~CCheckBoxObserver() = default;
    virtual void OnCheckBoxChanged() = 0;
    virtual void OnChecked() = 0;
    virtual void OnUnchecked() = 0;
    virtual void OnCheckBoxChecked(CCheckBox* checkBox) = 0;
};

class CRadioButtonGroupObserver
{
public:
    virtual ~CRadioButtonGroupObserver() = default;
    virtual void OnSelectionChanged() = 0;
};

// Values are in per mille.
class CScrollbarObserver
{
public:
    virtual ~CScrollbarObserver() = default;
    virtual void OnScrollbarChanged() = 0;
    virtual void OnValueChanged(TScrollbar*, int) {}
    virtual void OnReservedA(TScrollbar*, int) {}
    virtual void OnReservedB(TScrollbar*, int) {}
};

class CTextBufferObserver
{
public:
    virtual ~CTextBufferObserver() = default;
    virtual void OnTextBufferEventA() = 0;
    virtual void OnTextChanged() = 0;
    // Enter pressed while no text is selected.
    virtual void OnTextBufferEventC() = 0;
};

class CChatMessageObserver
{
public:
    virtual ~CChatMessageObserver() = default;
    virtual void OnChatMessage(CChatLine* line) = 0;
};

class COptionObserver
{
public:
    virtual ~COptionObserver() = default;
    // COption::Select does not compare with the old state, so selecting a selected option reports
    // it again.
    virtual void OnOptionSelected(COption* option) = 0;
    virtual void OnOptionDeselected(COption* option) = 0;
};

class TObserver
{
public:
    virtual ~TObserver() = default;
};

template <typename T>
class CChoiceObserver : public TObserver
{
public:
    virtual void OnChoiceChanged(TChoice<T>* choice) = 0;
};

// Nothing observes a window yet; the window keeps the list all the same.
class CWindowObserver
{
public:
    virtual ~CWindowObserver() = default;
};

// Used just as template arguments in the aliases below; naming an alias instantiates nothing, so
// no definitions are needed here.
class CButtonClassObservable;
class CCheckBoxClassObservable;
class CRadioButtonGroupClassObservable;
class CScrollbarClassObservable;
class CTextBufferClassObservable;
class COptionClassObservable;
class CWindowClassObservable;
template <typename T>
class CChoiceClassObservable;

using CButtonObservable = CObservable<CButtonObserver, CButtonClassObservable>;
using CCheckBoxObservable = CObservable<CCheckBoxObserver, CCheckBoxClassObservable>;
using CRadioButtonGroupObservable =
    CObservable<CRadioButtonGroupObserver, CRadioButtonGroupClassObservable>;
using CScrollbarObservable = CObservable<CScrollbarObserver, CScrollbarClassObservable>;
using CTextBufferObservable = CObservable<CTextBufferObserver, CTextBufferClassObservable>;
using COptionObservable = CObservable<COptionObserver, COptionClassObservable>;
using CWindowObservable = CObservable<CWindowObserver, CWindowClassObservable>;
template <typename T>
using CChoiceObservable = CObservable<CChoiceObserver<T>, CChoiceClassObservable<T>>;
