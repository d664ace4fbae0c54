#pragma once
// TTimer: a message-loop timer. It ticks every Interval milliseconds while it
// is Enabled. Setting a value it already has does nothing; a new interval
// restarts the period of a running timer; a switched-off timer keeps its
// interval; an interval of 0 never ticks.
#include "platform/classes/Component.h"
#include "platform/classes/Events.h"

namespace nuv {

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    uint32_t Interval() const { return FInterval; }
    void SetInterval(uint32_t value);
    const TNotifyEvent& OnTimer() const { return FOnTimer; }
    void SetOnTimer(TNotifyEvent value);

    // Called by the message loop when the timer is due.
    void Tick();

private:
    void UpdateTimer();

    bool FEnabled = true;
    uint32_t FInterval = 1000;
    TNotifyEvent FOnTimer;
};

}  // namespace nuv
