// The key slot: its looks over the parent's surface, the lost look's end,
// and the caption of a key without a name.
#include "controls/NuvKeySlot.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/rtl/VirtualKeys.h"
#include "support/FormsFixture.h"

namespace nuv::testing {
namespace {

// An 86×20 slot at (20, 10) on a 200×60 lime form, so any pixel the slot leaves unpainted reads
// lime.
class NuvKeySlotTest : public FormsTest {
protected:
    NuvKeySlotTest()
    {
        Form = NewForm(200, 60);
        Form->SetColor(clLime);
        Slot = new TNuvKeySlot(Form);
        Slot->SetParent(Form);
        Slot->SetBounds(20, 10, 86, 20);
        App->ProcessMessages();
    }

    TColor Pixel(int x, int y) const
    {
        TPoint o = Slot->WindowOrigin();
        return PixelToColor(Form->BackBuffer()->Buffer.Row(o.Y + y)[o.X + x]);
    }
    // Every slot pixel, row by row, for comparing whole looks.
    std::vector<TColor> Pixels() const
    {
        std::vector<TColor> seen;
        for (int y = 0; y < Slot->Height(); ++y)
            for (int x = 0; x < Slot->Width(); ++x)
                seen.push_back(Pixel(x, y));
        return seen;
    }

    TForm* Form;
    TNuvKeySlot* Slot;
};

// Each look is its own, and each leaves the parent's surface showing in
// the corners and beside the text.
TEST_F(NuvKeySlotTest, EveryLookIsItsOwnAndTheSurfaceShowsThrough)
{
    struct TLook {
        const char* Name;
        int Key, LostKey;
        bool Selected, Waiting;
        bool Filled;  // the slot's own colour beside the text
    } looks[] = {
        {"empty", 0, 0, false, false, false},
        {"a key", VK_F5, 0, false, false, false},
        {"selected", VK_F5, 0, true, false, false},
        {"selected and empty", 0, 0, true, false, false},
        {"waiting", VK_F5, 0, false, true, true},
        {"lost", 0, VK_F5, false, false, false},
        {"another key", VK_F6, 0, false, false, false},
    };
    std::vector<std::vector<TColor>> seen;
    for (const TLook& look : looks) {
        SCOPED_TRACE(look.Name);
        Slot->SetKey(look.Key);
        Slot->SetLostKey(look.LostKey);
        Slot->SetSelected(look.Selected);
        Slot->SetWaiting(look.Waiting);
        App->ProcessMessages();
        EXPECT_EQ(Pixel(0, 0), clLime) << "a rounded corner";
        // Only the waiting look paints its own colour at x = 5, mid-height; every other look
        // leaves the surface showing there.
        EXPECT_EQ(Pixel(5, Slot->Height() / 2) != clLime, look.Filled);
        // Each look must differ from every earlier one, so all seven are distinct, even "a key"
        // and "another key", which differ only in the key.
        for (const auto& before : seen)
            EXPECT_FALSE(before == Pixels());
        seen.push_back(Pixels());
    }
}

TEST_F(NuvKeySlotTest, AKeyGivenEndsTheLostLook)
{
    Slot->SetLostKey(VK_F5);
    // Writing Key 0 keeps the lost key; any other key clears it.
    Slot->SetKey(0);
    EXPECT_EQ(Slot->LostKey(), VK_F5);
    Slot->SetKey('A');
    EXPECT_EQ(Slot->LostKey(), 0);
}

TEST_F(NuvKeySlotTest, AClickIsReported)
{
    int clicks = 0;
    Slot->SetOnClick([&](TObject*) { ++clicks; });
    TPoint p = At(Slot, 40, 10);
    Backend->Click(p.X, p.Y);
    App->ProcessMessages();
    EXPECT_EQ(clicks, 1);
}

TEST(KeyCaption, NamesTheKeyOrElseItsNumber)
{
    EXPECT_EQ(KeyCaption(VK_NUMPAD4), "Num 4");
    EXPECT_EQ(KeyCaption(VK_F5), "F5");
    // 0xE2 gets no name, so the caption is "Key" with its decimal value, 226.
    EXPECT_EQ(KeyCaption(0xE2), "Key 226");
}

}  // namespace
}  // namespace nuv::testing
