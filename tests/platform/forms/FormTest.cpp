// Forms and the message loop: painting, modal loops, closing, outlines.
#include <string>
#include <vector>

#include "platform/classes/Timer.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/FontCache.h"
#include "platform/graphics/JPEGImage.h"
#include "platform/rtl/VirtualKeys.h"
#include "platform/system/WindowRgn.h"
#include "support/FormsFixture.h"
#include "support/ImageMagick.h"

namespace nuv::testing {
namespace {

// A control whose Paint fills its whole client rectangle with Ink, so one pixel read from the back
// buffer or from the screen shows which Ink was painted last.
class Swatch : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    void Paint() override
    {
        Canvas()->Brush()->SetColor(Ink);
        Canvas()->FillRect(ClientRect());
    }
    // Ink is read only when Paint runs. Changing it repaints nothing by itself, so the tests
    // follow each change with Invalidate or a direct Paint.
    TColor Ink = clRed;
};

using FormTest = FormsTest;

TEST_F(FormTest, DirectPaintShowsAtOnceAndInvalidateWaitsForThePaintCycle)
{
    TForm* form = NewForm();
    auto* swatch = new Swatch(form);
    swatch->SetParent(form);
    swatch->SetBounds(10, 10, 20, 20);
    App->ProcessMessages();
    // Back-buffer point (15, 15) lies inside the swatch, whose bounds run from (10, 10) to (30,
    // 30) of the form's client area.
    auto back = [&] { return PixelToColor(form->BackBuffer()->Buffer.Row(15)[15]); };
    ASSERT_EQ(back(), clRed);

    swatch->Ink = clBlue;
    swatch->Invalidate();
    // Invalidate only marks the area as needing paint. The back buffer keeps the old red until the
    // message loop runs a paint cycle.
    EXPECT_EQ(back(), clRed);
    App->ProcessMessages();
    EXPECT_EQ(back(), clBlue);
    // The same swatch pixel is read on the screen at (115, 115), 100 pixels right of and below its
    // back-buffer point.
    EXPECT_EQ(Backend->ScreenPixel(115, 115), clBlue);

    swatch->Ink = clLime;
    // A direct Paint draws into the back buffer at once. The screen is expected to catch up only
    // after the next ProcessMessages.
    swatch->Paint();
    EXPECT_EQ(back(), clLime);
    App->ProcessMessages();
    EXPECT_EQ(Backend->ScreenPixel(115, 115), clLime);
}

TEST_F(FormTest, AHiddenWindowGivesItsWindowBackAndIsPaintedWholeWhenShownAgain)
{
    TForm* form = NewForm();
    auto* swatch = new Swatch(form);
    swatch->SetParent(form);
    swatch->SetBounds(10, 10, 20, 20);
    App->ProcessMessages();
    // Hiding gives up both the native window and the back buffer, and both are expected to be gone
    // straight away.
    form->Hide();
    EXPECT_FALSE(form->NativeWindow());
    EXPECT_EQ(form->BackBuffer(), nullptr);
    swatch->Ink = clBlue;
    // This invalidation is made while there is no window to paint, so it is the repaint on Show
    // that has to pick up the blue.
    swatch->Invalidate();
    App->ProcessMessages();
    form->Show();
    App->ProcessMessages();
    ASSERT_TRUE(form->NativeWindow());
    EXPECT_EQ(Backend->ScreenPixel(115, 115), clBlue);
}

TEST_F(FormTest, TimersKeepTickingWhileAModalFormIsOpen)
{
    TForm* main = NewForm();
    App->CreateForm(main);  // the main form
    auto* dialog = new TForm(App.get());
    int ticks = 0;
    TTimer game(nullptr);
    game.SetInterval(100);
    game.SetOnTimer([&](TObject*) { ++ticks; });
    TTimer closer(nullptr);
    closer.SetInterval(1000);
    closer.SetOnTimer([&](TObject*) { dialog->Close(); });
    // ShowModal runs its own loop until the closer's tick calls Close after 1000 ms, and the
    // result is mrCancel. Across that second the 100 ms timer should fire about 10 times, so at
    // least 9 ticks leaves room for one tick at the boundary.
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_GE(ticks, 9);
    EXPECT_FALSE(dialog->Visible());
}

// A dialog opened from a tick runs its own loop, which moves the clock on;
// the loop that fired the tick must not take it back when it resumes.
TEST_F(FormTest, TimeNeverGoesBackAfterAModalLoopOpenedFromATick)
{
    TForm* main = NewForm();
    App->CreateForm(main);
    auto* dialog = new TForm(App.get());
    TTimer closer(nullptr);
    // Disabled at first: it starts counting only when the opener's tick enables it, from inside
    // the opener's handler.
    closer.SetEnabled(false);
    closer.SetInterval(6000);
    closer.SetOnTimer([&](TObject*) { closer.SetEnabled(false); dialog->Close(); });
    TTimer opener(nullptr);
    opener.SetInterval(100);
    opener.SetOnTimer([&](TObject*) {
        // The opener switches itself off before opening the dialog. Otherwise it would fire again
        // inside the dialog's own loop and call ShowModal again.
        opener.SetEnabled(false);
        closer.SetEnabled(true);
        dialog->ShowModal();
    });
    const int64_t start = Backend->Clock().Now();
    // Within these 200 ms the opener fires at 100 and opens the dialog. The nested loop runs until
    // the closer fires 6000 ms later, so the clock ends at no less than start + 100 + 6000.
    Backend->Clock().Advance(200);
    EXPECT_FALSE(dialog->Visible());
    EXPECT_GE(Backend->Clock().Now(), start + 6100);  // was back at start + 200
}

TEST_F(FormTest, ClosingTheMainFormEndsRunAfterItsCloseQuery)
{
    TForm* main = nullptr;
    App->CreateForm(main);
    int queries = 0;
    main->SetOnCloseQuery([&](TObject*, bool& canClose) { ++queries; canClose = true; });
    // Once Run's loop goes idle, the main form's window is closed as a user would close it, and
    // Run has to return.
    Backend->OnIdle = [&] { Backend->CloseWindow(main->NativeWindow()); };
    App->Run();
    EXPECT_TRUE(App->Terminated());
    // Exactly one close query is expected, and its consent is what lets Run end.
    EXPECT_EQ(queries, 1);
}

// Another program destroys the main window while a modal one is open: its
// close waits for the modal window and then ends the program as usual.
TEST_F(FormTest, AMainWindowDestroyedBehindAModalOneClosesOnceThatOneHas)
{
    TForm* main = nullptr;
    App->CreateForm(main);
    main->SetBounds(100, 100, 300, 200);
    auto* dialog = new TForm(App.get());
    int queries = 0;
    main->SetOnCloseQuery([&](TObject*, bool& canClose) { ++queries; canClose = true; });
    TTimer opener(nullptr);
    opener.SetInterval(100);
    opener.SetOnTimer([&](TObject*) {
        opener.SetEnabled(false);
        dialog->ShowModal();
    });
    // The first step destroys the main window while the dialog is modal. The second step checks
    // that no close query has run yet, then closes the dialog.
    Script({[&] { Backend->DestroyFromOutside(main->NativeWindow()); },
            [&] {
                EXPECT_EQ(queries, 0);
                Backend->CloseWindow(dialog->NativeWindow());
            }});
    App->Run();
    EXPECT_TRUE(App->Terminated());
    // Once the dialog is gone, the deferred close of the main form runs its query once and ends
    // Run.
    EXPECT_EQ(queries, 1);
}

// A held key's repeats and release act only where its first press went: a
// window that opens or closes under a held key gets none of them.
TEST_F(FormTest, AHeldKeyActsOnlyWhereItsFirstPressWent)
{
    TForm* main = nullptr;
    App->CreateForm(main);
    main->SetBounds(100, 100, 300, 200);
    main->Show();
    auto* dialog = new TForm(App.get());
    std::vector<std::string> seen;
    auto record = [&seen](const char* what) {
        return [&seen, what](TObject*, uint16_t& key, TShiftState) {
            seen.push_back(what + std::to_string(key));
        };
    };
    main->SetOnKeyDown([&](TObject* sender, uint16_t& key, TShiftState shift) {
        record("main down ")(sender, key, shift);
        // The dialog opens from inside main's key handler, so its modal loop runs while that Enter
        // press is still down.
        if (key == VK_RETURN)
            dialog->ShowModal();
    });
    main->SetOnKeyUp(record("main up "));
    dialog->SetOnKeyDown([&](TObject* sender, uint16_t& key, TShiftState shift) {
        record("dialog down ")(sender, key, shift);
        if (key == VK_ESCAPE)
            dialog->Close();
    });
    dialog->SetOnKeyUp(record("dialog up "));
    App->ProcessMessages();
    // Enter opens the dialog; held, it repeats there and is let go.
    Script({[&] { Backend->KeyDown(VK_RETURN); }, [&] { Backend->KeyUp(VK_RETURN); },
            // Esc closes it; held, it repeats in the main window and is let go.
            [&] { Backend->KeyDown(VK_ESCAPE); }});
    // This press goes to main and opens the dialog. The scripted steps then run inside the
    // dialog's modal loop: an Enter repeat, the Enter release and an Escape press that closes the
    // dialog.
    Backend->KeyDown(VK_RETURN);
    App->ProcessMessages();
    // Back in main, these two Escape downs and the release belong to the press the dialog took, so
    // main must drop all three.
    Backend->KeyDown(VK_ESCAPE);
    Backend->KeyDown(VK_ESCAPE);
    Backend->KeyUp(VK_ESCAPE);
    Backend->Key(VK_ESCAPE);  // pressed again: the main window's own
    App->ProcessMessages();
    // The Enter repeat and release reach neither window, because Enter first went to main. Only
    // the fresh Escape press after the dialog closed reaches main, both down and up.
    EXPECT_EQ(seen, (std::vector<std::string>{"main down 13", "dialog down 27", "main down 27", "main up 27"}));
}

// A queued call runs before the next turn paints and handles input; one
// it queues waits a turn, and one whose component went never runs.
TEST_F(FormTest, QueuedCallsRunAtTheNextTurnBeforeItsPaintingAndInput)
{
    TForm* main = NewForm();
    auto* swatch = new Swatch(main);
    swatch->SetParent(main);
    swatch->SetBounds(10, 10, 20, 20);
    App->ProcessMessages();
    std::vector<std::string> seen;
    main->SetOnKeyDown([&](TObject*, uint16_t&, TShiftState) { seen.push_back("key"); });
    // This component is freed before any turn runs, so its queued call must be dropped, not run on
    // a dead owner.
    auto* gone = new TComponent(nullptr);
    App->QueueCall(gone, [&] { seen.push_back("gone"); });
    App->QueueCall(main, [&] {
        seen.push_back("first");
        swatch->Ink = clBlue;
        swatch->Invalidate();
        // Queued from inside a queued call, so it waits for the turn after this one.
        App->QueueCall(main, [&] { seen.push_back("second"); });
    });
    delete gone;
    Backend->KeyDown(VK_SPACE);
    // One turn runs "first", then paints the invalidation it made, then handles the space key.
    // This is why "key" follows "first" and the screen is already blue.
    App->HandleMessage();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "key"}));
    EXPECT_EQ(Backend->ScreenPixel(115, 115), clBlue);
    // "second" runs on a later turn. "gone" never appears at all.
    App->ProcessMessages();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "key", "second"}));
}

TEST_F(FormTest, FormsGoInReverseOrderOfCreation)
{
    std::vector<std::string> order;
    class Noisy : public TForm {
    public:
        Noisy(TComponent* owner) : TForm(owner) {}
        // Each form appends its own name on destruction, so Order must be set before the
        // application frees it.
        ~Noisy() override { (*Order).push_back(Name()); }
        std::vector<std::string>* Order = nullptr;
    };
    Noisy* forms[3];
    for (int i = 0; i < 3; ++i) {
        App->CreateForm(forms[i]);
        forms[i]->SetName("F" + std::to_string(i));
        forms[i]->Order = &order;
    }
    // Destroying the application frees its forms. The expected trace shows that the last form
    // created goes first.
    App.reset();
    EXPECT_EQ(order, (std::vector<std::string>{"F2", "F1", "F0"}));
}

TEST_F(FormTest, FormRegionBecomesTheWindowOutlineAndFrameOffsetsTheClient)
{
    auto* form = new TForm(App.get());
    form->SetClientWidth(200);
    form->SetClientHeight(100);
    form->Show();
    TPoint offset = form->ClientOffset();
    // The top of the frame is expected to be thicker than the sides.
    EXPECT_GT(offset.Y, offset.X);
    // The frame adds offset.X on each side: a 200 pixel client with a 4 pixel side frame would
    // give a form 208 wide.
    EXPECT_EQ(form->Width(), 200 + 2 * offset.X);
    // An ellipse inscribed in the whole window, in window coordinates. Its corners fall outside
    // the window's outline.
    SetWindowRgn(form, CreateEllipticRgn(0, 0, form->Width(), form->Height()), TRUE);
    const auto* window = Backend->Window(form->NativeWindow());
    ASSERT_FALSE(window->Outline.empty());
    TPoint corner{form->Left() + 1, form->Top() + 1};
    TPoint middle{form->Left() + form->Width() / 2, form->Top() + form->Height() / 2};
    // A point one pixel inside the corner is outside the ellipse, so no window is found there and
    // the point passes through to whatever lies below.
    EXPECT_EQ(Backend->WindowAt(corner), 0u);
    EXPECT_EQ(Backend->WindowAt(middle), form->NativeWindow());
    // A null region returns the window to its full rectangle, and the backend's outline becomes
    // empty.
    SetWindowRgn(form, nullptr, TRUE);
    EXPECT_TRUE(window->Outline.empty());
}

TEST_F(FormTest, EditTakesTypingAndEditingKeys)
{
    TForm* form = NewForm();
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetMaxLength(5);
    edit->SetFocus();
    Backend->Type("abc");
    Backend->Key(VK_LEFT);
    Backend->Key(VK_BACK);    // removes b
    Backend->Key(VK_HOME);
    Backend->Key(VK_DELETE);  // removes a
    Backend->Key(VK_END);
    Backend->Type("\xC3\xA9xyzw");  // e-acute, then the limit of 5 characters
    App->ProcessMessages();
    // Trace: "abc"; Left puts the caret before c and Backspace removes b, giving "ac"; Home and
    // Delete remove a, giving "c"; End and typing add é, x, y, z, reaching 5 characters, so w is
    // refused. The limit counts characters, since é takes two bytes.
    EXPECT_EQ(edit->Text(), "c\xC3\xA9xyz");
}

// Fonts stay loaded while any window shows text; the last such window to
// hide releases them, and shown again it draws the same text.
TEST_F(FormTest, TheLastWindowShowingTextToHideReleasesTheFonts)
{
    auto withLabel = [&](int left) {
        // Each form gets a label, and the form is painted before it is returned, so its text has
        // been drawn with the loaded fonts.
        TForm* form = NewForm(120, 40);
        form->SetLeft(left);
        auto* label = new TLabel(form);
        label->SetParent(form);
        label->SetCaption("Ann Lee 0123");
        App->ProcessMessages();
        return form;
    };
    TForm* plain = NewForm();
    TForm* first = withLabel(100);
    TForm* second = withLabel(300);
    // A copy of the first form's pixels, to compare with the same form after the fonts have been
    // released and reloaded.
    std::vector<TPixel> shown = first->BackBuffer()->Buffer.Pixels;
    first->Hide();
    // The second form still shows text, so the fonts must stay loaded.
    EXPECT_TRUE(FontCacheLoaded());
    second->Hide();
    EXPECT_FALSE(FontCacheLoaded()) << "a window without text holds no fonts";
    EXPECT_TRUE(plain->Visible());
    first->Show();
    App->ProcessMessages();
    // Drawn after a reload, the text must match the earlier pixels exactly.
    EXPECT_TRUE(first->BackBuffer()->Buffer.Pixels == shown);
    // first is now the only shown window with text, because second stayed hidden, so freeing it
    // must release the fonts.
    delete first;
    EXPECT_FALSE(FontCacheLoaded()) << "a window freed while shown lets go too";
}

TEST(CanvasTextTest, FontsMeasureAndDraw)
{
    TBitmap bitmap(60, 20);
    TCanvas* c = bitmap.Canvas();
    c->Brush()->SetColor(clWhite);
    c->FillRect({0, 0, 60, 20});
    c->Font()->SetHeight(-11);
    int narrow = c->TextWidth("i");
    EXPECT_GT(c->TextWidth("W"), narrow);
    EXPECT_GE(c->TextHeight("0"), 11);
    c->Font()->SetHeight(-16);
    EXPECT_GT(c->TextWidth("i"), narrow);
    c->TextOut(2, 2, "Hi");
    // Counts exact black pixels, the colour the drawn text is expected to have by default.
    int ink = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x)
            ink += c->Pixel(x, y) == clBlack;
    EXPECT_GT(ink, 10);
    // TextOut leaves the pen at the end of the text, at the start x plus the text's width.
    EXPECT_EQ(c->PenPos().X, 2 + c->TextWidth("Hi"));
}

TEST_F(FormTest, AWindowIdleForTwoSecondsLetsItsDecodedPicturesGoAndPaintsThemAlikeAgain)
{
    TForm* form = NewForm(67, 41);
    auto* image = new TImage(form);
    image->SetParent(form);
    image->SetBounds(0, 0, 67, 41);
    {
        std::vector<uint8_t> file = EncodeJpeg(TestPattern(67, 41), 90);
        // The decoded JPEG is moved into the picture, so after this block the picture owns it.
        // jpeg below is only a borrowed pointer to it.
        auto kept = std::make_unique<TJPEGImage>();
        kept->LoadFromBytes(file.data(), file.size());
        image->Picture()->SetGraphic(std::move(kept));
    }
    auto* jpeg = static_cast<TJPEGImage*>(image->Picture()->Graphic());
    App->ProcessMessages();
    ASSERT_TRUE(jpeg->Decoded());
    // A copy of the first paint, to compare with the paint after the picture has been decoded
    // again.
    const TPixelBuffer first = Backend->Window(form->NativeWindow())->Screen;

    // Painting again and again keeps the pixels; two quiet seconds let them go.
    for (int i = 0; i < 3; ++i) {
        // Each repaint comes 1500 ms after the previous one, so the window is never quiet for the
        // two seconds that would release the pixels.
        Backend->Clock().Advance(1500);
        image->Invalidate();
        App->ProcessMessages();
        EXPECT_TRUE(jpeg->Decoded()) << "repaint " << i;
    }
    // Two seconds with no paint, after which the decoded pixels are expected to be released.
    Backend->Clock().Advance(2000);
    App->ProcessMessages();
    EXPECT_FALSE(jpeg->Decoded());

    image->Invalidate();
    App->ProcessMessages();
    EXPECT_TRUE(jpeg->Decoded());
    // Decoding again must reproduce the screen pixel for pixel.
    EXPECT_EQ(Backend->Window(form->NativeWindow())->Screen.Pixels, first.Pixels);
}

}  // namespace
}  // namespace nuv::testing
