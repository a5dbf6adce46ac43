// The background loader: shared resources by name with reference counts, loading by priority on its
// thread or at once on the caller's, and its console lines.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "RenderFixtures.h"
#include "support/RenderSession.h"
#include "engine/platform/Clock.h"
#include "engine/render/BGLoader.h"
#include "engine/render/Render.h"
#include "support/CaptureStdout.h"
#include "support/TempDir.h"

namespace {

// A record of what the fake resources did, shared by the test and the loader thread.
struct Journal {
    // Guards every field below; the fake resources' load and destructor lock it from whichever
    // thread runs them.
    std::mutex mutex;
    // Notified on each change to the journal, so that waitFor and the gate in load re-check their
    // conditions.
    std::condition_variable changed;
    std::vector<std::string> loaded;       // names in load order
    std::vector<std::thread::id> threads;  // the thread of each load
    // Counts FakeResource destructions; the tests read it to tell when the loader has deleted a
    // resource.
    int destroyed = 0;
    std::set<std::string> held;            // loads of these names wait until released
    // Names in the order their loads reached the gate, before any waiting; park watches the last
    // entry.
    std::vector<std::string> waitingAtGate;

    // Removing the name wakes any load blocked on it in FakeResource::load.
    void letThrough(const std::string& name) {
        std::lock_guard<std::mutex> lock(mutex);
        held.erase(name);
        changed.notify_all();
    }
    // Waits at most five seconds and returns the predicate's final value, so false means the wait
    // timed out.
    template <class Predicate> bool waitFor(Predicate done) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(5), done);
    }
};

class FakeResource : public Kest3::BGLoader_base::Resource {
public:
    explicit FakeResource(Journal& journal, bool succeed) : journal_(journal), succeed_(succeed) {}
    ~FakeResource() override {
        std::lock_guard<std::mutex> lock(journal_.mutex);
        ++journal_.destroyed;
        journal_.changed.notify_all();
    }
    // Records its arrival, blocks while the name is held, then records the load and its thread.
    // The result comes only from succeed_; the name is never looked up.
    bool load(const std::string& name) override {
        std::unique_lock<std::mutex> lock(journal_.mutex);
        journal_.waitingAtGate.push_back(name);
        journal_.changed.notify_all();
        journal_.changed.wait(lock, [&] { return journal_.held.count(name) == 0; });
        journal_.loaded.push_back(name);
        journal_.threads.push_back(std::this_thread::get_id());
        journal_.changed.notify_all();
        return succeed_;
    }

private:
    Journal& journal_;
    bool succeed_;
};

class FakeFactory : public Kest3::BGLoader_base::ResourceFactory {
public:
    explicit FakeFactory(Journal& journal, bool succeed = true) : journal_(journal), succeed_(succeed) {}
    Kest3::BGLoader_base::Resource* create() override { return new FakeResource(journal_, succeed_); }

private:
    Journal& journal_;
    bool succeed_;
};

// One loader per test process (its thread never ends); the gate parks the worker inside a load.
class Loader : public ::testing::Test {
protected:
    void SetUp() override {
        capture = std::make_unique<qftest::CaptureStdout>();
        // Capture starts before the loader exists so the worker's first sleeping line is caught;
        // the loop then allows about a second for it to appear.
        loader = new Kest3::BGLoader_base;
        // The worker reports going to sleep once it finds the queue empty.
        for (int i = 0; i < 500 && out().text().find("BGLoader thread sleeping...\n") == std::string::npos; ++i) Kest3::SleepMs(2);
    }
    // Starts a load of `name` and waits until the worker is parked inside it.
    Kest3::BGLoader_base::Resource* park(const std::string& name) {
        {
            std::lock_guard<std::mutex> lock(journal.mutex);
            // The name is held before the request, so the worker cannot finish this load before
            // the test is ready.
            journal.held.insert(name);
        }
        auto* resource = loader->Request(name, 500, factory);
        // Only the worker reaches the gate here, so this name being the last arrival means the
        // worker is blocked inside its load.
        EXPECT_TRUE(journal.waitFor([&] { return !journal.waitingAtGate.empty() && journal.waitingAtGate.back() == name; }));
        return resource;
    }

    // gtest reports failures on stdout too: show what was captured when a case fails.
    void TearDown() override {
        // The text is read before the reset ends the capture, and it is then written to stderr,
        // which is not captured.
        const std::string text = capture->text();
        capture.reset();
        if (HasFailure()) std::fprintf(stderr, "captured output:\n%s\n", text.c_str());
    }

    std::unique_ptr<qftest::CaptureStdout> capture;
    qftest::CaptureStdout& out() { return *capture; }
    Journal journal;
    FakeFactory factory{journal};
    Kest3::BGLoader_base* loader = nullptr;
};

TEST_F(Loader, SleepsOnceWhenIdle) {
    // Fifty milliseconds of idling must not print a second sleeping line; the message appears once
    // each time the queue empties.
    Kest3::SleepMs(50);
    EXPECT_EQ(out().text(), "BGLoader thread sleeping...\n");
    EXPECT_FALSE(loader->IsBusy());
}

TEST_F(Loader, HigherPriorityFirstThenRequestOrder) {
    auto* parked = park("park");
    auto* a = loader->Request("a", 100, factory);
    auto* b = loader->Request("b", 200, factory);
    auto* c = loader->Request("c", 100, factory);
    // The parked load is in progress rather than queued, so only a, b and c are counted.
    EXPECT_EQ(loader->QueuedCount(), 3);
    journal.letThrough("park");
    ASSERT_TRUE(journal.waitFor([&] { return journal.loaded.size() == 4; }));
    // b has priority 200 and goes first; a and c share priority 100 and keep their request order.
    EXPECT_EQ(journal.loaded, (std::vector<std::string>{"park", "b", "a", "c"}));
    // Polls for up to about a second until the worker is idle, so its closing sleeping line is
    // printed before the output is compared.
    for (int i = 0; i < 500 && loader->IsBusy(); ++i) Kest3::SleepMs(2);
    EXPECT_EQ(out().text(), "BGLoader thread sleeping...\nBGLoading park\nLoaded successfully\nBGLoading b\n"
                          "Loaded successfully\nBGLoading a\nLoaded successfully\nBGLoading c\nLoaded successfully\n"
                          "BGLoader thread sleeping...\n");
    for (auto* r : {parked, a, b, c}) loader->ReleaseResource(r);
    // Checked right after the releases: a loaded resource whose last reference goes is destroyed
    // inside ReleaseResource.
    EXPECT_EQ(journal.destroyed, 4);
}

TEST_F(Loader, SameNameGivesTheSameResourceUntilTheLastRelease) {
    auto* first = loader->Request("shared", 100, factory);
    auto* second = loader->Request("shared", 100, factory);
    // A second request for a known name returns the same object and adds a reference instead of
    // queuing another load.
    EXPECT_EQ(first, second);
    ASSERT_TRUE(journal.waitFor([&] { return journal.loaded.size() == 1; }));
    for (int i = 0; i < 500 && loader->IsBusy(); ++i) Kest3::SleepMs(2);
    loader->ReleaseResource(first);
    // Two requests mean two references, so the first release still leaves one.
    EXPECT_EQ(journal.destroyed, 0);
    loader->ReleaseResource(second);
    EXPECT_EQ(journal.destroyed, 1);
    // The name is free again: a new request makes and loads a new resource.
    auto* again = loader->Request("shared", 100, factory);
    // A second entry in loaded shows that the new resource went through the loader again.
    ASSERT_TRUE(journal.waitFor([&] { return journal.loaded.size() == 2; }));
    for (int i = 0; i < 500 && loader->IsBusy(); ++i) Kest3::SleepMs(2);
    loader->ReleaseResource(again);
    EXPECT_EQ(journal.destroyed, 2);
}

TEST_F(Loader, ReleasedBeforeItsTurnIsDroppedUnloaded) {
    auto* parked = park("park");
    auto* early = loader->Request("early", 100, factory);
    // The reference count drops to zero while the resource still waits in the queue behind the
    // parked load.
    loader->ReleaseResource(early);
    journal.letThrough("park");
    // The destruction happens on the worker when it reaches the entry, so it is awaited rather
    // than checked at once.
    ASSERT_TRUE(journal.waitFor([&] { return journal.destroyed == 1; }));
    for (int i = 0; i < 500 && loader->IsBusy(); ++i) Kest3::SleepMs(2);
    // load was never called for early; only park reached the journal.
    EXPECT_EQ(journal.loaded, std::vector<std::string>{"park"});
    EXPECT_NE(out().text().find("BGLoading park\nLoaded successfully\nBGLoading early\nRefcnt is zero, ignoring load request\n"),
              std::string::npos)
        << out().text();
    loader->ReleaseResource(parked);
}

TEST_F(Loader, ReleasedWhileLoadingIsDestroyedAfterTheLoad) {
    auto* parked = park("park");
    // Released mid-load: nothing is destroyed until the load in progress finishes on the worker.
    loader->ReleaseResource(parked);
    EXPECT_EQ(journal.destroyed, 0);
    journal.letThrough("park");
    ASSERT_TRUE(journal.waitFor([&] { return journal.destroyed == 1; }));
    EXPECT_NE(out().text().find("BGLoading park\nLoaded successfully\nBut the reference count dropped to zero :(\n"), std::string::npos)
        << out().text();
}

TEST_F(Loader, FailedLoadIsReportedAndStaysDone) {
    FakeFactory failing(journal, false);
    auto* resource = loader->Request("missing", 100, failing);
    ASSERT_TRUE(journal.waitFor([&] { return journal.loaded.size() == 1; }));
    for (int i = 0; i < 500 && loader->IsBusy(); ++i) Kest3::SleepMs(2);
    EXPECT_EQ(out().text(), "BGLoader thread sleeping...\nBGLoading missing\nBGLoad failed, what to do now?\nBGLoader thread sleeping...\n");
    // A failed load still counts as done: the same object comes back, and the wait below confirms
    // it is not loaded again.
    EXPECT_EQ(loader->Request("missing", 100, failing), resource);  // done: not queued again
    Kest3::SleepMs(30);
    EXPECT_EQ(journal.loaded.size(), 1u);
    loader->ReleaseResource(resource);
    // Two requests were made, so two releases come before the single destruction.
    loader->ReleaseResource(resource);
    EXPECT_EQ(journal.destroyed, 1);
}

TEST_F(Loader, LoadNowServesTheCallerAtOnce) {
    auto* parked = park("park");
    auto* queued = loader->Request("urgent", 100, factory);
    EXPECT_EQ(loader->QueuedCount(), 1);
    // Asking for a queued name with LoadNow from another thread loads it on that thread while the
    // worker stays parked, and returns the queued object.
    std::thread caller([&] { EXPECT_EQ(loader->Request("urgent", Kest3::BGLoader_base::LoadNow, factory), queued); });
    // Taken before join, because after join get_id returns a default id.
    const std::thread::id callerId = caller.get_id();
    caller.join();
    // The worker is still parked, so the load ran on the caller's thread.
    ASSERT_EQ(journal.loaded, std::vector<std::string>{"urgent"});
    EXPECT_EQ(journal.threads[0], callerId);
    // The LoadNow load also took the entry out of the queue.
    EXPECT_EQ(loader->QueuedCount(), 0);
    journal.letThrough("park");
    // A brand-new name with LoadNow also loads on the caller's thread before Request returns.
    auto* fresh = loader->Request("fresh", Kest3::BGLoader_base::LoadNow, factory);
    EXPECT_EQ(journal.loaded.back(), "fresh");
    EXPECT_EQ(journal.threads.back(), std::this_thread::get_id());
    // Three loads in all: urgent, fresh, and park once it is let through.
    ASSERT_TRUE(journal.waitFor([&] { return journal.loaded.size() == 3; }));
    // queued is released twice because it was requested twice; the destructions are awaited
    // because park's load may still be finishing on the worker.
    for (auto* r : {parked, queued, queued, fresh}) loader->ReleaseResource(r);
    ASSERT_TRUE(journal.waitFor([&] { return journal.destroyed == 3; }));
}

// The real image path: a picture loaded on the loader thread needs this (main) thread to upload it.
TEST(ImageLoader, PictureLoadedOnTheLoaderThreadAppearsInALaterFrame) {
    ASSERT_TRUE(qftest::startRender());
    qftest::TempDir dir;
    qftest::ScopedWorkingDir cwd(dir.path());
    // The file is written with capitals but requested in lower case below, and the test expects
    // the picture to be found.
    dir.write("Data/Scene/Back.png", rtest::pngFile(64, 64, std::vector<uint32_t>(64 * 64, 0xFF20C040)));
    Kest3::BGLoader_kest3& loader = Kest3::BGLoader_kest3::Instance();
    Kest3::Picture* picture = loader.GetImage("data/scene/back.png", 100);
    ASSERT_NE(picture, nullptr);
    // A second request for the same path returns the same picture with another reference.
    EXPECT_EQ(loader.GetImage("data/scene/back.png", 100), picture);
    int frames = 0;
    bool drawn = false;
    const uint64_t started = Kest3::TimeMicros();
    // Bounded by ten seconds of TimeMicros, which counts microseconds.
    while (!drawn && Kest3::TimeMicros() - started < 10'000'000) {
        qftest::clearScreen();
        Kest3::BeginFrame();
        // Draw returns false until the picture is ready, so the loop keeps presenting frames in
        // the meantime.
        drawn = picture->Draw(100, 100);
        const auto screen = qftest::endFrameAndGrab();
        if (drawn) {
            // The point (110, 110) lies inside the 64 x 64 picture drawn at (100, 100), and its
            // colour must match exactly.
            EXPECT_TRUE(qftest::near(qftest::at(screen, 110, 110), {0x20, 0xC0, 0x40, 255}, 0));
        }
        ++frames;
    }
    EXPECT_TRUE(drawn);
    // More than one frame shows that the upload waited for this thread's frames rather than
    // happening inside the request.
    EXPECT_GT(frames, 1) << "drawn in the very frame of the request";
    Kest3::Picture* second = picture;
    // ReleaseImage sets the caller's pointer to null, so the saved copy is used to release the
    // second reference.
    loader.ReleaseImage(picture);
    EXPECT_EQ(picture, nullptr);
    loader.ReleaseImage(second);
}

TEST(ImageLoader, LoadNowOnTheMainThreadWhileTheWorkerWaitsForItsUpload) {
    ASSERT_TRUE(qftest::startRender());
    qftest::TempDir dir;
    qftest::ScopedWorkingDir cwd(dir.path());
    dir.write("big.png", rtest::pngFile(512, 512, std::vector<uint32_t>(512 * 512, 0xFF4080C0)));
    Kest3::BGLoader_kest3& loader = Kest3::BGLoader_kest3::Instance();
    Kest3::Picture* queued = loader.GetImage("big.png", 100);
    // Give the worker time to reach its upload, which only this thread can run.
    Kest3::SleepMs(200);
    const uint64_t started = Kest3::TimeMicros();
    // The worker is waiting for an upload that only this thread can run; the five-second bound
    // shows LoadNow does not wait on that blocked worker.
    Kest3::Picture* now = loader.GetImage("big.png", Kest3::BGLoader_base::LoadNow);
    EXPECT_LT(Kest3::TimeMicros() - started, 5'000'000u);
    EXPECT_EQ(now, queued);
    EXPECT_TRUE(now->IsReady());
    EXPECT_TRUE(qftest::near(now->GetPixel(5, 5), {0x40, 0x80, 0xC0, 255}, 0));
    loader.ReleaseImage(now);
    // Two GetImage calls took two references; queued still holds the address after now was set to
    // null.
    loader.ReleaseImage(queued);
}

} // namespace
