#pragma once
// A headless application for control-layer tests: a 1280 x 1024 screen,
// input injected in screen coordinates, time on a virtual clock.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/forms/Application.h"

namespace nuv::testing {

class FormsTest : public ::testing::Test {
protected:
    FormsTest() : FormsTest(std::make_unique<THeadlessBackend>()) {}
    // With a headless backend of the test's own kind.
    explicit FormsTest(std::unique_ptr<THeadlessBackend> backend)
    {
        Backend = backend.get();
        App = std::make_unique<TApplication>(std::move(backend));
    }

    // A visible borderless form at screen (100, 100).
    TForm* NewForm(int width = 300, int height = 200)
    {
        auto* form = new TForm(App.get());
        form->SetBorderStyle(bsNone);
        form->SetBounds(100, 100, width, height);
        form->Show();
        App->ProcessMessages();
        return form;
    }

    // Runs one step each time the loop waits for input: how a test drives
    // a nested loop (a menu's, a modal window's) from inside.
    using TSteps = std::vector<std::function<void()>>;
    void Script(TSteps steps)
    {
        auto queue = std::make_shared<std::deque<std::function<void()>>>(steps.begin(), steps.end());
        Backend->OnIdle = [queue] {
            if (queue->empty())
                return;
            auto step = std::move(queue->front());
            queue->pop_front();
            step();
        };
    }

    // Screen point of a control's client point.
    static TPoint At(TControl* c, int x, int y) { return c->ClientToScreen({x, y}); }

    THeadlessBackend* Backend = nullptr;
    std::unique_ptr<TApplication> App;
};

// Records the mouse messages controls receive, as "Name:what".
class MouseLog {
public:
    void Watch(TControl* c)
    {
        c->SetOnMouseDown([this, c](TObject*, TMouseButton, TShiftState s, int, int) {
            Add(c, (s & ssDouble) ? "down2" : "down");
        });
        c->SetOnMouseUp([this, c](TObject*, TMouseButton, TShiftState, int, int) { Add(c, "up"); });
        c->SetOnClick([this, c](TObject*) { Add(c, "click"); });
        c->SetOnDblClick([this, c](TObject*) { Add(c, "dblclick"); });
    }
    void Add(TControl* c, const std::string& what) { Events.push_back(c->Name() + ":" + what); }
    std::vector<std::string> Take() { return std::exchange(Events, {}); }
    std::vector<std::string> Events;
};

}  // namespace nuv::testing
