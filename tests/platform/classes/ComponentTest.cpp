/*
 * Exercises TComponent ownership with Probe, which logs its own freeing and each removal it is
 * told of. An owner lists its components in creation order, finds them by name without regard to
 * case, and refuses a second component with the same name. When the owner goes, it frees its
 * components last first and tells those still present of each removal. FreeNotification links
 * components of different owners, so one hears when the other is freed, and the link is then gone
 * both ways. Designing passes from owner to child, and Loaded ends loading.
 */
#include "platform/classes/Component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/SysUtils.h"

using namespace nuv;

namespace {

// Records its own destruction and the removals it is told about.
struct Probe : TComponent {
    // Passing the owner to TComponent is what puts the probe in the owner's list.
    Probe(TComponent* owner, const std::string& name, std::vector<std::string>& log)
        : TComponent(owner), log(log)
    {
        SetName(name);
    }
    // This runs before the TComponent destructor, so "free" is logged before any notice the base
    // sends out.
    ~Probe() override { log.push_back("free " + Name()); }
    void Notification(TComponent* c, TOperation op) override
    {
        // Notices about the probe itself are not logged, so the log holds only what others were
        // told.
        if (op == opRemove && c != this)
            log.push_back(Name() + " told of " + c->Name());
    }
    // Each test declares log before its owners, so the log outlives every probe that writes to it.
    std::vector<std::string>& log;
};

}  // namespace

TEST(Component, OwnerKeepsCreationOrderAndFindsByNameIgnoringCase)
{
    std::vector<std::string> log;
    TComponent owner(nullptr);
    auto* a = new Probe(&owner, "ImageDisp", log);
    auto* b = new Probe(&owner, "ListBoxFig", log);
    ASSERT_EQ(owner.ComponentCount(), 2);
    EXPECT_EQ(owner.Components(0), a);
    EXPECT_EQ(owner.Components(1), b);
    EXPECT_EQ(b->ComponentIndex(), 1);
    EXPECT_EQ(owner.FindComponent("listboxfig"), b);
    EXPECT_EQ(owner.FindComponent("Nothing"), nullptr);
    EXPECT_THROW(b->SetName("IMAGEDISP"), EInvalidOperation);
}

TEST(Component, OwnerFreesItsComponentsLastFirstAndTellsTheRest)
{
    std::vector<std::string> log;
    {
        // The owner lives in its own block so that all its freeing happens before the log is
        // checked.
        TComponent owner(nullptr);
        new Probe(&owner, "A", log);
        new Probe(&owner, "B", log);
    }
    // B goes first while A is still owned and is told of it; A goes last, with no one left to
    // tell.
    EXPECT_EQ(log, (std::vector<std::string>{"A told of B", "free B", "free A"}));
}

TEST(Component, FreeNotificationReachesComponentsOfOtherOwners)
{
    std::vector<std::string> log;
    TComponent window1(nullptr), window2(nullptr);
    auto* provider = new Probe(&window1, "Provider", log);
    auto* value = new Probe(&window2, "Value", log);
    value->FreeNotification(provider);
    // Provider's own destructor logs first, then the base tells Value, an owner's component
    // elsewhere.
    delete provider;
    EXPECT_EQ(log, (std::vector<std::string>{"free Provider", "Value told of Provider"}));
    log.clear();
    delete value;  // the link is gone both ways: nothing dangles
    EXPECT_EQ(log, (std::vector<std::string>{"free Value"}));
}

TEST(Component, DesigningAndLoadingStates)
{
    TComponent owner(nullptr);
    auto* child = new TComponent(&owner);
    owner.SetDesigning(true);
    EXPECT_TRUE(child->IsDesigning());
    child->SetLoading(true);
    EXPECT_TRUE(child->IsLoading());
    child->Loaded();
    EXPECT_FALSE(child->IsLoading());
}
