#pragma once
// TApplication: the program's forms and its one message loop. Each
// iteration paints and shows what changed, waits for the next event or
// timer (never spinning), handles what arrived and fires the timers due.
// Forms it creates are its components, so they go in reverse order of
// creation when it goes.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/forms/Form.h"
#include "platform/forms/HeldKeys.h"

namespace nuv {

class THintWindow;
class TMenuRouting;
class TMouse;
class TScreen;
class TTimer;

class TApplication : public TComponent {
public:
    // Takes the backend; the global Application, Screen and Mouse point here
    // until it is destroyed.
    explicit TApplication(std::unique_ptr<TBackend> backend);
    ~TApplication() override;

    void Initialize() {}
    // Creates a form owned by the application; the first is the main form.
    template <typename T>
    void CreateForm(T*& reference)
    {
        reference = new T(this);
        if (!FMainForm)
            FMainForm = reference;
    }
    TForm* MainForm() const { return FMainForm; }
    // Shows the main form and handles messages until Terminate.
    void Run();
    void Terminate();
    bool Terminated() const { return FTerminated; }
    // Fired once when the program is told to end from outside (a signal, or
    // the desktop gone), just before the loop stops: the last chance to keep
    // what would be lost. No window can be shown or asked any more.
    const TNotifyEvent& OnEndSession() const { return FOnEndSession; }
    void SetOnEndSession(TNotifyEvent value) { FOnEndSession = std::move(value); }
    // One loop iteration; waits for an event or the next timer.
    void HandleMessage();
    // Handles whatever is pending without waiting.
    void ProcessMessages();
    // Runs call at the start of the loop's next turn, before that turn
    // paints and before any further event is handled: for work that what is
    // shown now does not need, such as what a first frame can do without.
    // The call is dropped if component goes before it runs.
    void QueueCall(TComponent* component, std::function<void()> call);

    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool value);
    int HintPause() const { return FHintPause; }
    void SetHintPause(int value) { FHintPause = value; }
    THintWindow* HintWindow() const { return FHint.get(); }
    // Shows text at a screen point, or hides the hint with empty text.
    void ActivateHint(TPoint at, const std::string& text);
    // The hint for control starts waiting (null cancels it).
    void HintMouseMessage(TControl* control);
    void HintControlDestroying(TControl* control);

    // Where input goes while a popup menu is open, and the context menu
    // a control asked for.
    TMenuRouting* MenuRouting() const { return FMenuRouting.get(); }

    TBackend* Backend() const { return FBackend.get(); }
    TForm* ModalForm() const { return FModal.empty() ? nullptr : FModal.back(); }
    // Input goes only to the topmost modal form while there is one.
    bool AcceptsInput(const TForm* form) const;
    void Wake();
    // Exceptions that reach the loop are reported, and the loop goes on.
    void HandleException(const std::exception& e);

    // Book-keeping called by forms.
    void FormWindowCreated(TForm* form);
    void FormWindowDestroying(TForm* form);
    void FormDestroying(TForm* form);
    void BeginModal(TForm* form);
    void EndModal(TForm* form);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    struct TQueuedCall {
        TComponent* Component;
        std::function<void()> Call;
        uint64_t Serial;
    };
    void Dispatch(const TBackendEvent& e);
    void RouteKey(TForm* form, const TBackendEvent& e);
    void DispatchToForm(TForm* form, const TBackendEvent& e);
    void DispatchKey(TForm* form, const TBackendEvent& e);
    void DispatchController(const TBackendEvent& e);
    void FlushForms();
    void RunQueuedCalls();
    // Closes the forms whose windows another program destroyed, once no
    // modal window keeps them from closing.
    void CloseGoneForms();
    void FireTimers();
    int TimeToNextTimer() const;
    void HintTimerTick(TObject*);

    std::unique_ptr<TBackend> FBackend;
    std::unique_ptr<TScreen> FScreen;
    std::unique_ptr<TMouse> FMouse;
    std::unique_ptr<TMenuRouting> FMenuRouting;
    std::unique_ptr<THintWindow> FHint;
    std::unique_ptr<TTimer> FHintTimer;
    TControl* FHintControl = nullptr;
    THeldKeys FHeldKeys;
    std::map<TNativeWindow, TForm*> FWindows;
    std::vector<TForm*> FModal;
    std::vector<TForm*> FGone;  // destroyed from outside while a modal window was open
    std::vector<TQueuedCall> FQueuedCalls;
    uint64_t FCallsQueued = 0;
    TForm* FMainForm = nullptr;
    bool FTerminated = false;
    TNotifyEvent FOnEndSession;
    bool FGiveBackHeap = false;  // a window closed since the last turn
    bool FShowHint = true;
    int FHintPause = 500;
};

extern TApplication* Application;

}  // namespace nuv
