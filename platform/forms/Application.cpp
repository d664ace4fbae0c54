#include "platform/forms/Application.h"

#include <cstdio>
#include <utility>

#include "platform/classes/Timer.h"
#include "platform/classes/TimerQueue.h"
#include "platform/forms/HintWindow.h"
#include "platform/forms/MenuRouting.h"
#include "platform/forms/MenuWindow.h"
#include "platform/forms/Mouse.h"
#include "platform/forms/Screen.h"
#include "platform/rtl/Heap.h"
#include "platform/rtl/VirtualKeys.h"

namespace nuv {

TApplication* Application = nullptr;
TScreen* Screen = nullptr;

TApplication::TApplication(std::unique_ptr<TBackend> backend)
    : TComponent(nullptr),
      FBackend(std::move(backend)),
      FScreen(std::make_unique<TScreen>(FBackend.get())),
      FMouse(std::make_unique<TMouse>(FBackend.get())),
      FMenuRouting(std::make_unique<TMenuRouting>(FMouse.get(), &FHeldKeys))
{
    Application = this;
    // Timers started from now on count on the backend's clock.
    TTimerQueue::Instance().AttachClock(FBackend.get());
    Screen = FScreen.get();
    Mouse = FMouse.get();
    FHintTimer = std::make_unique<TTimer>(nullptr);
    FHintTimer->SetEnabled(false);
    FHintTimer->SetOnTimer(TNotifyEvent(this, &TApplication::HintTimerTick));
}

TApplication::~TApplication()
{
    // The forms, last created first, while the backend still exists.
    DestroyComponents();
    FHintControl = nullptr;
    FHint.reset();
    FHintTimer.reset();
    Mouse = nullptr;
    Screen = nullptr;
    Application = nullptr;
    TTimerQueue::Instance().DetachClock(FBackend.get());
}

void TApplication::Run()
{
    if (FMainForm) {
        // A window larger than the screen would have pads no one can reach.
        FBackend->FitScale({FMainForm->Width(), FMainForm->Height()});
        FMainForm->Show();
    }
    // What the first frame did not need, the backend may start now.
    FBackend->FirstFrameShown();
    while (!FTerminated)
        HandleMessage();
}

// Called on the loop's own thread, which checks the flag after every
// message: waking it would only make SDL send a message to a window that is
// about to go.
void TApplication::Terminate() { FTerminated = true; }

void TApplication::Wake() { FBackend->Wake(); }

void TApplication::HandleException(const std::exception& e) { std::fprintf(stderr, "NUVBRK: %s\n", e.what()); }

int TApplication::TimeToNextTimer() const
{
    auto due = TTimerQueue::Instance().NextDue();
    if (!due)
        return -1;
    int64_t wait = *due - FBackend->Now();
    return wait < 0 ? 0 : static_cast<int>(std::min<int64_t>(wait, 1 << 30));
}

void TApplication::FireTimers()
{
    try {
        TTimerQueue::Instance().FireDue(FBackend->Now());
    } catch (const std::exception& e) {
        HandleException(e);
    }
}

void TApplication::FlushForms()
{
    // Copy first: painting may show or free forms.
    std::vector<TForm*> forms;
    for (auto& [window, form] : FWindows)
        forms.push_back(form);
    for (TForm* form : forms)
        if (FWindows.count(form->NativeWindow()))
            try {
                form->Flush();
            } catch (const std::exception& e) {
                HandleException(e);
            }
}

void TApplication::QueueCall(TComponent* component, std::function<void()> call)
{
    component->FreeNotification(this);
    FQueuedCalls.push_back({component, std::move(call), ++FCallsQueued});
}

void TApplication::RunQueuedCalls()
{
    // One at a time from the queue itself, as a call may free a component
    // whose call waits behind it; calls queued meanwhile wait for the next turn.
    const uint64_t last = FCallsQueued;
    while (!FQueuedCalls.empty() && FQueuedCalls.front().Serial <= last) {
        std::function<void()> call = std::move(FQueuedCalls.front().Call);
        FQueuedCalls.erase(FQueuedCalls.begin());
        try {
            call();
        } catch (const std::exception& e) {
            HandleException(e);
        }
    }
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove)
        std::erase_if(FQueuedCalls, [&](const TQueuedCall& queued) { return queued.Component == AComponent; });
}

void TApplication::HandleMessage()
{
    CloseGoneForms();
    if (FTerminated)
        return;  // a gone main window has closed: no wait for another event
    RunQueuedCalls();
    FlushForms();
    if (FGiveBackHeap) {
        FGiveBackHeap = false;
        GiveBackFreeHeap();
    }
    TBackendEvent e;
    // One event an iteration, so a nested loop that ends sees no input meant for later.
    if (FBackend->NextEvent(e, TimeToNextTimer()))
        Dispatch(e);
    FireTimers();
}

void TApplication::CloseGoneForms()
{
    for (size_t i = 0; i < FGone.size();) {
        TForm* form = FGone[i];
        if (!AcceptsInput(form)) {
            ++i;
            continue;
        }
        FGone.erase(FGone.begin() + static_cast<std::ptrdiff_t>(i));
        try {
            form->Close();
        } catch (const std::exception& ex) {
            HandleException(ex);
        }
        i = 0;  // closing may have shown and closed other windows
    }
}

void TApplication::ProcessMessages()
{
    RunQueuedCalls();
    FlushForms();
    TBackendEvent e;
    while (FBackend->NextEvent(e, 0))
        Dispatch(e);
    FireTimers();
    CloseGoneForms();
    FlushForms();
}

bool TApplication::AcceptsInput(const TForm* form) const
{
    TForm* modal = ModalForm();
    return !modal || form == modal || form == FHint.get();
}

void TApplication::Dispatch(const TBackendEvent& e)
{
    if (e.Kind == beQuit) {
        if (!FTerminated)
            try {
                FOnEndSession(this);
            } catch (const std::exception& ex) {
                HandleException(ex);
            }
        Terminate();
        return;
    }
    if (e.Kind == beController || e.Kind == beControllerAdded || e.Kind == beControllerRemoved) {
        DispatchController(e);
        return;
    }
    // Keys are routed even for a window that has just closed: the release
    // of the key that closed it must still be seen.
    auto it = FWindows.find(e.Window);
    TForm* form = it == FWindows.end() ? nullptr : it->second;
    const bool key = e.Kind == beKeyDown || e.Kind == beKeyUp || e.Kind == beText;
    if (!form && !key)
        return;
    try {
        if (key)
            RouteKey(form, e);
        else if (!FMenuRouting->HandleEvent(e))
            DispatchToForm(form, e);
    } catch (const std::exception& ex) {
        HandleException(ex);
    }
    try {
        FMenuRouting->SendContextMenu();
    } catch (const std::exception& ex) {
        HandleException(ex);
    }
}

void TApplication::DispatchToForm(TForm* form, const TBackendEvent& e)
{
    switch (e.Kind) {
    case bePaint:
        form->Expose();
        break;
    case beClose:
        if (AcceptsInput(form))
            form->Close();
        break;
    case beDestroyed:
        // Closed now, or once the modal windows above it have closed: a
        // main window that is gone still ends the program.
        if (AcceptsInput(form))
            form->Close();
        else
            FGone.push_back(form);
        break;
    case beFocus:
        form->WindowFocusChanged(e.Focused);
        break;
    case beMouseDown:
    case beMouseUp:
    case beMouseMove:
    case beMouseLeave:
        if (AcceptsInput(form))
            FMouse->HandleEvent(form, e);
        else if (e.Kind == beMouseDown && ModalForm()->NativeWindow())
            FBackend->Raise(ModalForm()->NativeWindow());
        break;
    default:  // moves, and what is routed elsewhere
        break;
    }
}

// Keys go to the open menu, else to the form when it takes input; a held
// key's repeats, its release and its text only where its first press went.
void TApplication::RouteKey(TForm* form, const TBackendEvent& e)
{
    TMenuWindow* menu = FMenuRouting->Window();
    const void* target = menu                            ? static_cast<const void*>(menu)
                         : form && AcceptsInput(form) ? static_cast<const void*>(form)
                                                      : nullptr;
    bool taken = false;
    switch (e.Kind) {
    case beKeyDown: taken = FHeldKeys.Press(e.Key, target); break;
    case beKeyUp: taken = FHeldKeys.Release(e.Key, target); break;
    default: taken = FHeldKeys.Text() && target; break;
    }
    if (!taken)
        return;
    if (!menu)
        DispatchKey(form, e);
    else if (e.Kind == beKeyDown)
        menu->MenuKeyDown(e.Key, e.Shift);
}

void TApplication::DispatchKey(TForm* form, const TBackendEvent& e)
{
    if (e.Kind == beKeyDown)
        HintMouseMessage(nullptr);
    TWinControl* target = form->ActiveControl();
    if (!target || !target->CanFocus())
        target = form;
    if (e.Kind == beText) {
        // One character at a time, whole UTF-8 sequences.
        for (size_t i = 0; i < e.Text.size();) {
            size_t n = 1;
            auto lead = static_cast<unsigned char>(e.Text[i]);
            if (lead >= 0xF0) n = 4;
            else if (lead >= 0xE0) n = 3;
            else if (lead >= 0xC0) n = 2;
            target->WMChar(e.Text.substr(i, n));
            i += n;
        }
        return;
    }
    uint16_t key = static_cast<uint16_t>(e.Key);
    TShiftState shift = e.Shift;
    if (e.Kind == beKeyUp) {
        if (form->KeyPreview() && target != form)
            form->WMKeyUp(key, shift);
        if (key)
            target->WMKeyUp(key, shift);
        return;
    }
    if (form->KeyPreview() && target != form)
        form->WMKeyDown(key, shift);
    if (key)
        target->WMKeyDown(key, shift);
    // The keys that open a context menu, when nothing took them.
    if (key == VK_APPS || (key == VK_F10 && (shift & (ssShift | ssCtrl | ssAlt)) == ssShift)) {
        const TPoint centre{form->Left() + form->Width() / 2, form->Top() + form->Height() / 2};
        FMenuRouting->PostContextMenu(target, centre, true);
        return;
    }
    // Keys that type a control character, as text input does not report them.
    if (key == VK_BACK || key == VK_RETURN || key == VK_ESCAPE)
        if (form->Visible() && target->ParentForm() == form)
            target->WMChar(std::string(1, static_cast<char>(key)));
}

// Game controllers reach no window of their own: their input goes to the
// window that has the input (the topmost modal one, else the main one), and
// their coming and going to the main window, which plays with them.
void TApplication::DispatchController(const TBackendEvent& e)
{
    TForm* input = ModalForm() ? ModalForm() : FMainForm;
    TForm* target = e.Kind == beController ? input : FMainForm;
    if (!target)
        return;
    try {
        target->OnController()(target, e);
    } catch (const std::exception& ex) {
        HandleException(ex);
    }
}

void TApplication::SetShowHint(bool value)
{
    FShowHint = value;
    if (!value)
        HintMouseMessage(nullptr);
}

void TApplication::HintMouseMessage(TControl* control)
{
    if (control == FHintControl)
        return;
    FHintControl = control;
    FHintTimer->SetEnabled(false);
    ActivateHint({}, "");
    if (control && FShowHint && control->EffectiveShowHint() && !control->Hint().empty()) {
        FHintTimer->SetInterval(static_cast<uint32_t>(FHintPause));
        FHintTimer->SetEnabled(true);
    }
}

void TApplication::HintControlDestroying(TControl* control)
{
    if (control == FHintControl) {
        FHintControl = nullptr;
        if (FHintTimer)
            FHintTimer->SetEnabled(false);
    }
}

void TApplication::HintTimerTick(TObject*)
{
    FHintTimer->SetEnabled(false);
    if (!FHintControl)
        return;
    TPoint at = FBackend->CursorPos();
    ActivateHint({at.X, at.Y + 20}, FHintControl->Hint());
}

void TApplication::ActivateHint(TPoint at, const std::string& text)
{
    if (text.empty()) {
        if (FHint && FHint->Visible())
            FHint->Hide();
        return;
    }
    if (!FHint)
        FHint = std::make_unique<THintWindow>(nullptr);
    TForm* over = FHintControl ? FHintControl->ParentForm() : nullptr;
    FHint->SetOwnerWindow(over ? over->NativeWindow() : 0);
    FHint->ActivateHint(at, text);
}

void TApplication::FormWindowCreated(TForm* form) { FWindows[form->NativeWindow()] = form; }

void TApplication::FormWindowDestroying(TForm* form)
{
    FMenuRouting->WindowDestroying(form->NativeWindow());
    FWindows.erase(form->NativeWindow());
    // The window's back buffer and pictures are freed next; their pages go
    // back to the system at the loop's next turn.
    FGiveBackHeap = true;
}

void TApplication::FormDestroying(TForm* form)
{
    FWindows.erase(form->NativeWindow());
    FHeldKeys.Forget(form);
    std::erase(FGone, form);
    FMenuRouting->FormDestroying(form);
    std::erase(FModal, form);
    if (form == FMainForm)
        FMainForm = nullptr;
}

void TApplication::BeginModal(TForm* form)
{
    HintMouseMessage(nullptr);
    FModal.push_back(form);
}

void TApplication::EndModal(TForm* form)
{
    std::erase(FModal, form);
    if (form->NativeWindow())
        FBackend->SetModalOwner(form->NativeWindow(), 0);
}

}  // namespace nuv
