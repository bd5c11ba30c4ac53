/*
 * Exercises the preference store in three layers: the typed values in memory, their way through a
 * JSON file, and the process-wide `Prefs` front that forwards to an installed store. Setters
 * change memory and mark the store dirty, `Flush` writes the file, and opening a path loads it and
 * reports through `lastLoad` how that went. A large part covers bad files: damaged, unreadable,
 * missing or partly wrong ones, with or without a previous generation beside them. Those tests
 * prepare the bytes by hand or replace file calls through `ScopedFileCalls`, then check the
 * values, the log, and which files remain.
 */
#include "platform/store/PrefStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "StoreTestSupport.h"
#include "common/PrefKeys.h"
#include "platform/store/AtomicFile.h"

namespace decant::store {
namespace {

namespace fs = std::filesystem;
namespace keys = common::keys;
using testing::DeadPid;
using testing::LogCapture;
using testing::TempDir;

// Writes straight to the path, past the store's own writing, so that a test decides every byte.
// Binary mode and an explicit size keep zero bytes and line ends as given, and the stream is
// closed on return, so the file can be opened at once.
void WriteRaw(const fs::path& path, std::string_view contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

// Comparing with == would treat -0 and +0 as equal and hide a lost sign; comparing the bytes does
// not.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// ---- In memory
// ---------------------------------------------------------------------------------------------------

TEST(PrefStore, FreshStoreAnswersTheCallersDefaults) {
    // A missing key gives the default of that one call, so two readers of the same key may get
    // different answers. Asking stores nothing: the store is still clean afterwards.
    PrefStore store;
    EXPECT_EQ(store.GetInt(keys::current_Level_Index), 0);
    EXPECT_EQ(store.GetInt(keys::current_Level_Index, 1), 1);
    EXPECT_EQ(store.GetInt(keys::Next_Bonus_Gift, 13), 13);
    EXPECT_EQ(store.GetFloat(keys::Filled), 0.f);
    EXPECT_EQ(store.GetFloat(keys::Timer, -1.5f), -1.5f);
    EXPECT_FALSE(store.HasKey(keys::GDRP));
    EXPECT_FALSE(store.dirty());
    EXPECT_EQ(store.lastLoad(), LoadOutcome::Fresh);
}

TEST(PrefStore, SetGetHasDelete) {
    PrefStore store;
    store.SetInt("Coins", 120);
    store.SetFloat("Filled", 0.25f);
    EXPECT_EQ(store.GetInt("Coins"), 120);
    EXPECT_EQ(store.GetFloat("Filled"), 0.25f);
    EXPECT_TRUE(store.HasKey("Coins"));
    EXPECT_TRUE(store.HasKey("Filled"));
    EXPECT_FALSE(store.HasKey("coins"));  // case-sensitive
    store.DeleteKey("Coins");
    EXPECT_FALSE(store.HasKey("Coins"));
    EXPECT_EQ(store.GetInt("Coins", 7), 7);
    // Deleting a key that does not exist is allowed and has no effect.
    store.DeleteKey("never there");
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("Filled"));
    EXPECT_TRUE(store.ints().empty());
    EXPECT_TRUE(store.floats().empty());
}

// The store keeps what it is given: 0 minus 1 is stored as -1. Any lower limit is up to the
// caller.
TEST(PrefStore, BonusCountsNeverClamp) {
    PrefStore store;
    store.SetInt(keys::BonusKey(3), 0);
    store.SetInt(keys::BonusKey(3), store.GetInt(keys::BonusKey(3)) - 1);
    EXPECT_EQ(store.GetInt(keys::Bonus_3), -1);
}

// Ints and floats are held apart, but a key lives in only one of them: setting one type removes
// the other. Reading with the wrong type converts nothing and gives the caller's default, as if
// the key were missing. That is why `GetInt` answers -1 here and not 2.
TEST(PrefStore, OneTypePerKey) {
    PrefStore store;
    store.SetInt("k", 5);
    store.SetFloat("k", 2.5f);  // replaces the int
    EXPECT_EQ(store.GetFloat("k"), 2.5f);
    EXPECT_EQ(store.GetInt("k", -1), -1);  // the int is gone: the reader's default
    EXPECT_EQ(store.ints().count("k"), 0u);
    store.SetInt("k", 9);  // and back
    EXPECT_EQ(store.GetInt("k"), 9);
    EXPECT_EQ(store.GetFloat("k", -1.f), -1.f);
    EXPECT_EQ(store.floats().count("k"), 0u);
    EXPECT_TRUE(store.HasKey("k"));
}

TEST(PrefStore, DirtyOnlyWhenSomethingChanged) {
    PrefStore store;
    store.SetInt("a", 1);
    EXPECT_TRUE(store.dirty());
    // This store has no path. `Flush` still succeeds and clears the dirty mark, so code that
    // flushes each frame works the same with a store held only in memory.
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(store.dirty());

    store.SetInt("a", 1);  // same value
    store.DeleteKey("b");  // nothing to delete
    EXPECT_FALSE(store.dirty());
    // The key moves from the ints to the floats, which changes the file even though the number is
    // the same.
    store.SetFloat("a", 1.f);  // same number, other type: a change
    EXPECT_TRUE(store.dirty());
    store.Flush();
    store.SetFloat("a", 1.f);
    EXPECT_FALSE(store.dirty());
    store.SetFloat("a", -0.f);
    store.Flush();
    // -0.f == 0.f is true, so a setter that compared with == would miss this change and the file
    // would keep the minus sign.
    store.SetFloat("a", 0.f);  // +0 after -0 is a change
    EXPECT_TRUE(store.dirty());
    store.Flush();
    store.DeleteAll();
    EXPECT_TRUE(store.dirty());
    store.Flush();
    // The store is already empty, so a second `DeleteAll` changes nothing and must not cause a
    // write.
    store.DeleteAll();
    EXPECT_FALSE(store.dirty());
}

// ---- Through a file
// ----------------------------------------------------------------------------------------------

TEST(PrefStore, MissingFileIsAFreshStoreWithoutALogLine) {
    TempDir dir;
    LogCapture log;
    PrefStore store(dir / "prefs.json");
    EXPECT_EQ(store.lastLoad(), LoadOutcome::Fresh);
    EXPECT_TRUE(store.ints().empty());
    EXPECT_EQ(log.lines.size(), 0u);
    EXPECT_TRUE(store.Flush());
    // Starting and quitting without a change leaves no file behind, so the next start is `Fresh`
    // again.
    EXPECT_EQ(store.writes(), 0u);  // nothing changed, nothing written
    EXPECT_FALSE(fs::exists(dir / "prefs.json"));
}

TEST(PrefStore, IntsRoundTripThroughTheFile) {
    TempDir dir;
    // Covers both ends of the 32-bit range and keys that need care in JSON: an empty one, quotes,
    // backslashes, control characters and multi-byte UTF-8.
    const std::vector<std::pair<std::string, std::int32_t>> cases = {
        {"zero", 0},
        {"Coins", 120},
        {"negative", -1},
        {"max", std::numeric_limits<std::int32_t>::max()},
        {"min", std::numeric_limits<std::int32_t>::min()},
        {"", 4},                          // the empty key
        {"quote\"back\\slash", 5},        // characters JSON escapes
        {"tab\tnew\nline\x01", 6},        // control characters
        {"caf\xc3\xa9 \xe2\x98\x95", 7},  // UTF-8
    };
    {
        PrefStore store(dir / "prefs.json");
        for (const auto& [key, value] : cases)
            store.SetInt(key, value);
        ASSERT_TRUE(store.Flush());
    }
    LogCapture log;
    PrefStore back(dir / "prefs.json");
    EXPECT_EQ(back.lastLoad(), LoadOutcome::Loaded);
    EXPECT_EQ(log.lines.size(), 0u) << log.All();
    EXPECT_EQ(back.ints().size(), cases.size());
    // None of the stored values is 42, so a key lost on the way shows up as 42 instead of passing
    // by luck. This matters most for "zero", which the usual default of 0 would hide.
    for (const auto& [key, value] : cases)
        EXPECT_EQ(back.GetInt(key, 42), value) << key;
}

TEST(PrefStore, FloatsRoundTripExactly) {
    TempDir dir;
    // Picked for the places where a float's text can go wrong: values with no exact decimal form,
    // neighbours one step apart, 16777216 (2 to the 24th, above which not every whole number fits
    // a float), subnormals, the largest values and both infinities. JSON has no number for
    // infinity, so those have to travel in another form.
    const std::vector<float> cases = {
        0.f,
        -0.f,
        0.1f,
        1.f / 3.f,
        2.f / 3.f,
        0.4f,
        1.f,
        -1.5f,
        123456.789f,
        16777216.f,
        16777215.f,
        3.14159265f,
        1e10f,
        1e-10f,
        FLT_MIN,
        FLT_MIN / 3.f,  // subnormal
        std::numeric_limits<float>::denorm_min(),
        FLT_MAX,
        -FLT_MAX,
        std::nextafter(1.f, 2.f),
        std::nextafter(0.1f, 1.f),
        std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(),
    };
    {
        PrefStore store(dir / "prefs.json");
        for (std::size_t i = 0; i < cases.size(); ++i)
            store.SetFloat("f" + std::to_string(i), cases[i]);
        // NaN is kept out of the table because its exact bits are not checked, only that a NaN
        // comes back.
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        ASSERT_TRUE(store.Flush());
    }
    LogCapture log;
    PrefStore back(dir / "prefs.json");
    EXPECT_EQ(back.lastLoad(), LoadOutcome::Loaded) << log.All();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const float got = back.GetFloat("f" + std::to_string(i), 42.f);
        EXPECT_TRUE(SameBits(got, cases[i])) << "case " << i << ": wrote " << cases[i] << ", read " << got;
    }
    EXPECT_TRUE(std::isnan(back.GetFloat("nan")));
}

// Every float of a broad sweep of bit patterns comes back bit for bit.
TEST(PrefStore, FloatSweepRoundTripsExactly) {
    PrefStore store;
    // The fixed start value makes each run test the same floats, so a failure can be repeated.
    std::uint32_t bits = 1;
    int count = 0;
    for (; count < 20000; ++count) {
        // Unsigned arithmetic wraps at 2 to the 32nd, which is defined behaviour. With this odd
        // addend, and a multiplier that leaves 1 when divided by 4, the sequence visits every
        // 32-bit value before it repeats, so no bit pattern comes up twice in 20000 steps.
        bits = bits * 1664525u + 1013904223u;  // a fixed pseudo-random walk over the bit patterns
        float f;
        std::memcpy(&f, &bits, sizeof f);
        // Infinities and NaNs are skipped, so fewer than `count` entries may be stored. The check
        // below therefore compares the two stores' sizes and not a fixed number.
        if (!std::isfinite(f)) continue;
        store.SetFloat("f" + std::to_string(count), f);
    }
    TempDir dir;
    WriteRaw(dir / "p.json", store.ToText());
    PrefStore back(dir / "p.json");
    ASSERT_EQ(back.lastLoad(), LoadOutcome::Loaded);
    // Checked before the values: an entry lost in loading would otherwise read as the default 0
    // and look like a rounding error.
    ASSERT_EQ(back.floats().size(), store.floats().size());
    for (const auto& [key, value] : store.floats()) {
        ASSERT_TRUE(SameBits(back.GetFloat(key), value)) << key << " " << value;
    }
}

TEST(PrefStore, KeyWithInvalidUtf8StillGivesAReadableFile) {
    TempDir dir;
    PrefStore store(dir / "prefs.json");
    store.SetInt("Coins", 3);
    // Flushing this key must not spoil the others. The byte 0xff becomes U+FFFD, in UTF-8 the
    // bytes EF BF BD, so the entry comes back under a different name, while "Coins" is untouched.
    store.SetInt("bad\xff", 1);  // not UTF-8: written with a replacement character, not as a broken file
    ASSERT_TRUE(store.Flush());
    PrefStore back(dir / "prefs.json");
    EXPECT_EQ(back.lastLoad(), LoadOutcome::Loaded);
    EXPECT_EQ(back.GetInt("Coins"), 3);
    EXPECT_EQ(back.GetInt("bad\xef\xbf\xbd"), 1);
}

TEST(PrefStore, FileFormatIsTheDocumentedOne) {
    PrefStore store;
    store.SetInt("Coins", 120);
    store.SetInt("Bonus_3", 3);
    store.SetFloat("Filled", 0.4f);
    const auto parsed = nlohmann::json::parse(store.ToText());
    // Comparing parsed documents leaves out spacing and the order of members; the text searches
    // below pin the details that parsing would hide.
    EXPECT_EQ(parsed, nlohmann::json::parse(R"({"ints":{"Bonus_3":3,"Coins":120},"floats":{"Filled":0.4}})"));
    // Short texts for floats, not the double's seventeen digits.
    EXPECT_NE(store.ToText().find("\"Filled\": 0.4\n"), std::string::npos) << store.ToText();
    store.SetFloat("One", 1.f);  // a whole float keeps a point, so it reads back as a float
    EXPECT_NE(store.ToText().find("\"One\": 1.0\n"), std::string::npos) << store.ToText();
    // Both sections are written even when empty, so a flushed store without entries is still a
    // complete file and not a damaged one.
    EXPECT_EQ(PrefStore().ToText(), "{\n  \"ints\": {},\n  \"floats\": {}\n}\n");
}

TEST(PrefStore, FlushWritesOnlyWhenDirtyAndOnceForManyChanges) {
    TempDir dir;
    PrefStore store(dir / "prefs.json");
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.writes(), 0u);

    // One frame with many writes: one file write at its end.
    for (int i = 0; i < 50; ++i)
        store.SetInt("Coins", i);
    store.SetFloat("Filled", 0.5f);
    // 51 setter calls have gone before, yet `writes()` grows by one: the setters only mark the
    // store, and the file is written here.
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.writes(), 1u);
    // Frames without changes write nothing.
    for (int frame = 0; frame < 10; ++frame)
        EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.writes(), 1u);
    // A write of the value already there is no change.
    store.SetInt("Coins", 49);
    // 49 is the last value of the loop above, so the setter found nothing to change.
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.writes(), 1u);
    // Removing a key counts as a change like setting one; otherwise the deleted value would return
    // on the next start.
    store.DeleteKey("Coins");
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.writes(), 2u);
}

// The process dies between frames: what the last flush wrote is what the next run reads; later writes are
// lost.
TEST(PrefStore, NextRunReadsWhatTheLastFlushWrote) {
    TempDir dir;
    const fs::path file = dir / "prefs.json";
    PrefStore first(file);
    first.SetInt(keys::Coins, 300);
    first.SetInt(keys::current_Level_Index, 12);
    first.SetFloat(keys::Filled_Gift, 0.75f);
    ASSERT_TRUE(first.Flush());      // end of frame
    first.SetInt(keys::Coins, 999);  // the next frame's writes, never flushed: the process dies here
    first.SetInt(keys::GDRP, 1);

    // Opened while `first` still exists, so the values read here can only come from its `Flush`
    // and not from anything its destructor might do.
    PrefStore next(file);  // the next run
    EXPECT_EQ(next.lastLoad(), LoadOutcome::Loaded);
    EXPECT_EQ(next.GetInt(keys::Coins), 300);
    EXPECT_EQ(next.GetInt(keys::current_Level_Index), 12);
    EXPECT_EQ(next.GetFloat(keys::Filled_Gift), 0.75f);
    EXPECT_FALSE(next.HasKey(keys::GDRP));
    // A plain load leaves the store clean, so the next run does not rewrite the file until
    // something changes.
    EXPECT_FALSE(next.dirty());
}

// The process killed outright, at random moments, while it writes and flushes as fast as it can: the file
// read afterwards is always a whole one (the last flushed before the kill, or the one before that). Each kill
// comes after the first flush landed, so every round has a file to read.
TEST(PrefStore, KilledWhileFlushingNeverLeavesATornFile) {
    // 12 rounds keep the normal run short; setting the environment variable DECANT_LONG to any
    // value gives 200.
    const int rounds = std::getenv("DECANT_LONG") ? 200 : 12;
    TempDir dir;
    const fs::path file = dir / "prefs.json";
    int loaded = 0;
    for (int round = 0; round < rounds; ++round) {
        // The delay depends only on the round number. In round 3, 3 times 7919 is 23757, the
        // remainder by 20000 is 3757, and with the 2000 added the kill comes after 5757
        // microseconds.
        const bool ready = testing::KillWhileWorking(
            [&](const std::function<void()>& onDisk) {
                PrefStore store(file);
                bool told = false;
                // Goes on from the counter the previous round left in the file, so later rounds
                // replace an existing file and do not start over. The loop has no end of its own;
                // only the kill stops it.
                for (std::int32_t i = store.GetInt("counter");; ++i) {
                    store.SetInt("counter", i);
                    for (int k = 0; k < 40; ++k)
                        store.SetInt("key" + std::to_string(k), i);
                    store.SetFloat("fraction", static_cast<float>(i) / 7.f);
                    store.Flush();
                    // `exchange` returns the old value, so `onDisk` is called after the first
                    // `Flush` and never again. No `Drain` is needed as in the background writer's
                    // test, because this store writes within `Flush` itself.
                    if (!std::exchange(told, true)) onDisk();
                }
            },
            static_cast<useconds_t>(2000 + (round * 7919) % 20000));
        ASSERT_TRUE(ready) << "round " << round << ": the writer died before its first flush";

        LogCapture log;
        PrefStore back(file);
        ASSERT_EQ(back.lastLoad(), LoadOutcome::Loaded) << "round " << round << ": " << log.All();
        const std::int32_t counter = back.GetInt("counter");
        for (int k = 0; k < 40; ++k)
            ASSERT_EQ(back.GetInt("key" + std::to_string(k)), counter);
        // Exact comparison is right here: the same division of the same number gives the same
        // float, and floats come back from the file bit for bit. A mismatch means that the counter
        // and the fraction stem from different flushes.
        ASSERT_EQ(back.GetFloat("fraction"), static_cast<float>(counter) / 7.f);
        ++loaded;
    }
    EXPECT_EQ(loaded, rounds);
}

// ---- Damaged files
// -----------------------------------------------------------------------------------------------

struct DamagedCase {
    const char* name;
    // A `std::string` and not a C string, because some cases contain zero bytes, at which a C
    // string would end.
    std::string contents;
};

// Cuts a real file in half, so the case follows the format if that ever changes, unlike a text
// typed in by hand.
std::string Truncated() {
    PrefStore store;
    store.SetInt("Coins", 120);
    store.SetFloat("Filled", 0.5f);
    const std::string whole = store.ToText();
    return whole.substr(0, whole.size() / 2);
}

class DamagedFile : public ::testing::TestWithParam<DamagedCase> {};

// A file that cannot be parsed as a whole gives an empty store. It is moved aside, not copied, so
// the store's own path is free for the next `Flush`, and the bytes found are kept in full under
// the new name. With no previous generation beside it, the result is `SetAside` and not
// `Recovered`.
TEST_P(DamagedFile, GivesDefaultsOneLogLineAndACorruptFile) {
    TempDir dir;
    const fs::path file = dir / "prefs.json";
    WriteRaw(file, GetParam().contents);
    LogCapture log;
    PrefStore store(file);
    EXPECT_EQ(store.lastLoad(), LoadOutcome::SetAside);
    EXPECT_EQ(log.lines.size(), 1u) << log.All();
    EXPECT_EQ(log.Warnings(), 1u);
    EXPECT_NE(log.All().find("prefs.json.corrupt"), std::string::npos) << log.All();
    // The only line break is the last character, so the message has not grown by parts of the
    // damaged contents.
    EXPECT_EQ(log.All().find('\n'), log.All().size() - 1) << "one line: " << log.All();
    EXPECT_TRUE(store.ints().empty());
    EXPECT_TRUE(store.floats().empty());
    EXPECT_EQ(store.GetInt(keys::current_Level_Index, 1), 1);
    EXPECT_EQ(ReadFile(dir / "prefs.json.corrupt"), GetParam().contents);
    EXPECT_FALSE(fs::exists(file));

    // The game goes on: its next flush writes a sound file.
    store.SetInt(keys::Coins, 5);
    ASSERT_TRUE(store.Flush());
    PrefStore back(file);
    EXPECT_EQ(back.lastLoad(), LoadOutcome::Loaded);
    EXPECT_EQ(back.GetInt(keys::Coins), 5);
}

// Besides broken JSON this lists valid JSON of the wrong shape. If "ints" or "floats" is not an
// object the whole file is refused, even where the other section is good; single bad entries
// inside proper sections are handled more mildly, as `BadEntries` shows. "BinaryGarbage" passes
// its length explicitly because the text begins with a zero byte.
INSTANTIATE_TEST_SUITE_P(
    PrefStore, DamagedFile,
    ::testing::Values(DamagedCase{"Empty", ""}, DamagedCase{"Truncated", Truncated()},
                      DamagedCase{"CutInsideANumber", R"({"ints":{"Coins":12)"},
                      DamagedCase{"BinaryGarbage", std::string("\x00\x01\xfe\xff\x89PNG\r\n\x1a\n\xc3", 13)},
                      DamagedCase{"ZerosFromALostWrite", std::string(512, '\0')},
                      DamagedCase{"TrailingGarbage", R"({"ints":{},"floats":{}} extra)"},
                      DamagedCase{"InvalidUtf8InAKey", "{\"ints\":{\"a\xff\":1}}"},
                      DamagedCase{"TopIsAnArray", R"([{"ints":{}}])"}, DamagedCase{"TopIsANumber", "42"},
                      DamagedCase{"TopIsNull", "null"},
                      DamagedCase{"IntsIsAnArray", R"({"ints":[1,2,3],"floats":{}})"},
                      DamagedCase{"FloatsIsAText", R"({"ints":{"Coins":1},"floats":"0.5"})"}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

// A file that cannot be read may be a good one: it is tried again, then left untouched, and the run plays on
// defaults that are never written over it.
TEST(PrefStore, UnreadableFileIsLeftAloneAndNeverWritten) {
    TempDir dir;
    const fs::path file = dir / "prefs.json";
    const std::string good = R"({"ints":{"Coins":500,"current_Level_Index":40}})";
    WriteRaw(file, good);
    ScopedFileCalls calls;
    int reads = 0;
    // Stands in for a disk error: the file opens, but each read fails with `EIO`. An attempt ends
    // at its first failed read, so the counter equals the number of attempts.
    calls.calls().read = [&](int, void*, std::size_t) -> ssize_t {
        ++reads;
        errno = EIO;
        return -1;
    };
    LogCapture log;
    PrefStore store(file);
    EXPECT_EQ(store.lastLoad(), LoadOutcome::Unreadable);
    EXPECT_EQ(reads, PrefStore::kReadAttempts);
    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(log.Warnings(), 1u) << log.All();
    EXPECT_NE(log.All().find("left as it is"), std::string::npos) << log.All();
    EXPECT_EQ(store.GetInt(keys::current_Level_Index, 1), 1);
    store.SetInt(keys::Coins, 5);
    // Returns true although nothing is written. A store that is not `persistent()` must not report
    // a failure each frame for a file it leaves alone on purpose.
    EXPECT_TRUE(store.Flush());
    // The real read is put back first, because `ReadFile` in the next check would otherwise fail
    // too.
    calls.calls().read = [](int fd, void* d, std::size_t n) { return ::read(fd, d, n); };
    EXPECT_EQ(ReadFile(file), good);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"prefs.json"});
}

TEST(PrefStore, PassingReadErrorIsTriedAgain) {
    TempDir dir;
    const fs::path file = dir / "prefs.json";
    WriteRaw(file, R"({"ints":{"Coins":500}})");
    ScopedFileCalls calls;
    int failures = 1;
    calls.calls().read = [&](int fd, void* data, std::size_t n) -> ssize_t {
        // Fails for the first call only: `failures` is 1 and then 0, and from there on the real
        // read runs. One passing error must therefore cost neither the progress nor the file.
        if (failures-- > 0) return errno = EIO, -1;
        return ::read(fd, data, n);
    };
    PrefStore store(file);
    EXPECT_EQ(store.lastLoad(), LoadOutcome::Loaded);
    EXPECT_EQ(store.GetInt(keys::Coins), 500);
}

// Not a regular file where the preferences should be: said, left alone, never waited on.
TEST(PrefStore, FolderOrPipeInPlaceOfTheFileIsLeftAlone) {
    // `make` puts something other than a file at the path, and `reason` is the wording the log
    // must contain. Opening a named pipe for reading normally blocks until someone opens it for
    // writing, so a load that did not check the kind first could hang the start of the program.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }, "it is a folder"},
        {"named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "named pipe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.make(dir / "prefs.json");
        LogCapture log;
        PrefStore store(dir / "prefs.json");
        EXPECT_EQ(store.lastLoad(), LoadOutcome::Unreadable);
        EXPECT_NE(log.All().find(c.reason), std::string::npos) << log.All();
        store.SetInt("a", 1);
        EXPECT_TRUE(store.Flush());
        // The odd entry is still there and nothing stands beside it: no aside copy, no temporary
        // and no previous generation.
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"prefs.json"});
    }
}

// Each damaged file is set aside under a name of its own; the newest few are kept; a folder standing on an
// aside name is never deleted.
TEST(PrefStore, SetAsideFilesNeverReplaceOneAnother) {
    TempDir dir;
    // Occupies the first aside name with a folder that is not empty. The damaged files must
    // therefore use the numbered names from 2 on, and clearing out old ones must not touch the
    // folder.
    fs::create_directories(dir / "prefs.json.corrupt/keep");
    for (int i = 1; i <= 6; ++i) {
        WriteRaw(dir / "prefs.json", "{ torn " + std::to_string(i));
        // Takes up the warning that each of the six loads gives, so that the test's own output
        // stays readable.
        LogCapture log;
        PrefStore store(dir / "prefs.json");
        EXPECT_EQ(store.lastLoad(), LoadOutcome::SetAside);
    }
    EXPECT_TRUE(fs::is_directory(dir / "prefs.json.corrupt/keep"));
    std::vector<std::string> kept;
    for (int i = 2; i <= kAsideKept; ++i)
        kept.push_back(ReadFile(dir / ("prefs.json.corrupt." + std::to_string(i))).value_or("<missing>"));
    // Sorted because only the set of survivors matters, not which number holds which text. Six
    // files were set aside and the numbers 2 to `kAsideKept` remain, so "{ torn 1" and "{ torn 2"
    // have made room for the newest four.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"{ torn 3", "{ torn 4", "{ torn 5", "{ torn 6"}));
}

// One bad byte in the newest file: the previous generation, kept by the same atomic replace, comes back.
TEST(PrefStore, DamagedNewestRecoversFromThePreviousGeneration) {
    TempDir dir;
    const fs::path file = dir / "prefs.json";
    {
        // The second `Flush` turns the file of the first one into the previous generation.
        // Afterwards the newest holds Coins 7 and the previous one Coins 5, both with level 30.
        PrefStore store(file);
        store.SetInt(keys::Coins, 5);
        store.SetInt(keys::current_Level_Index, 30);
        ASSERT_TRUE(store.Flush());
        store.SetInt(keys::Coins, 7);
        ASSERT_TRUE(store.Flush());
    }
    EXPECT_EQ(PrefStore(PrefStore::PreviousPath(file)).GetInt(keys::Coins), 5);
    std::string text = *ReadFile(file);
    // Replaces the first colon, which is enough to make the JSON invalid while the length stays
    // the same.
    text[text.find(':')] = ';';
    WriteRaw(file, text);

    LogCapture log;
    PrefStore store(file);
    EXPECT_EQ(store.lastLoad(), LoadOutcome::Recovered);
    // 5 and not 7: the last change is lost with the damaged file, but everything up to the `Flush`
    // before it is back.
    EXPECT_EQ(store.GetInt(keys::Coins), 5);
    EXPECT_EQ(store.GetInt(keys::current_Level_Index), 30);
    EXPECT_EQ(log.Warnings(), 1u) << log.All();
    EXPECT_NE(log.All().find("recovered from the previous generation"), std::string::npos) << log.All();
    EXPECT_EQ(ReadFile(dir / "prefs.json.corrupt"), text);
    // After a recovery the newest path is empty, since the damaged file was moved aside. This
    // `Flush` has to succeed, and a load must give the recovered values.
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(PrefStore(file).GetInt(keys::Coins), 5);
}

// Changing an existing value marks the store dirty: set 5, quit, set 7, quit, and 7 comes back.
TEST(PrefStore, ChangedValueOfAnExistingKeyIsWritten) {
    TempDir dir;
    const fs::path file = dir / "prefs.json";
    // Each pass is a separate run with its own store. In the second one the keys are already
    // loaded with 5 and 0.5, so the setters meet existing entries and not new ones.
    for (int coins : {5, 7}) {
        PrefStore store(file);
        store.SetInt(keys::Coins, coins);
        store.SetFloat(keys::Filled, coins / 10.0f);
        EXPECT_TRUE(store.dirty());
        ASSERT_TRUE(store.Flush());
    }
    PrefStore back(file);
    EXPECT_EQ(back.GetInt(keys::Coins), 7);
    EXPECT_EQ(back.GetFloat(keys::Filled), 0.7f);
}

// A sound file with some bad entries keeps the player's other progress: the bad entries are dropped with one
// log line, the file as found is copied aside, and the next flush writes the cleaned file.
struct BadEntryCase {
    const char* name;
    const char* contents;
    // Texts the single log line must contain. Very short keys are listed with their quotes,
    // because a lone letter such as n would be found somewhere in almost any message.
    std::vector<std::string> droppedKeys;
};

class BadEntries : public ::testing::TestWithParam<BadEntryCase> {};

TEST_P(BadEntries, AreDroppedAndTheRestIsKept) {
    TempDir dir;
    const fs::path file = dir / "prefs.json";
    WriteRaw(file, GetParam().contents);
    LogCapture log;
    PrefStore store(file);
    EXPECT_EQ(store.lastLoad(), LoadOutcome::DroppedEntries);
    ASSERT_EQ(log.lines.size(), 1u) << log.All();
    for (const auto& key : GetParam().droppedKeys) {
        EXPECT_NE(log.All().find(key), std::string::npos) << key << " not named in: " << log.All();
    }
    // The good entries every case carries.
    EXPECT_EQ(store.GetInt("Coins"), 120);
    EXPECT_EQ(store.GetFloat("Filled"), 0.5f);
    EXPECT_EQ(ReadFile(dir / "prefs.json.corrupt"), std::string(GetParam().contents));
    // Dirty straight after loading, though no setter ran: the file still holds the bad entries,
    // and only this mark makes the next `Flush` replace it.
    EXPECT_TRUE(store.dirty());

    ASSERT_TRUE(store.Flush());
    // A capture of its own for the second load, so the warning of the first one cannot be mistaken
    // for a new one.
    LogCapture quiet;
    PrefStore back(file);
    EXPECT_EQ(back.lastLoad(), LoadOutcome::Loaded);
    EXPECT_EQ(quiet.lines.size(), 0u) << quiet.All();
    EXPECT_EQ(back.ints(), store.ints());
    EXPECT_EQ(back.floats(), store.floats());
}

// Each case carries Coins 120 and Filled 0.5 beside its bad entries, which the shared test body
// relies on. 1e39 is a fine double but lies above the largest float, about 3.4e38, so it is
// dropped and not turned into infinity. 1.5 among the ints is dropped because it is not whole.
INSTANTIATE_TEST_SUITE_P(
    PrefStore, BadEntries,
    ::testing::Values(
        BadEntryCase{
            "IntAsText", R"({"ints":{"Coins":120,"Bonus_3":"3"},"floats":{"Filled":0.5}})", {"Bonus_3"}},
        BadEntryCase{
            "IntAsFraction", R"({"ints":{"Coins":120,"Rate":1.5},"floats":{"Filled":0.5}})", {"Rate"}},
        BadEntryCase{"IntAsNull", R"({"ints":{"Coins":120,"n":null},"floats":{"Filled":0.5}})", {"\"n\""}},
        BadEntryCase{
            "FloatAsBoolean", R"({"ints":{"Coins":120},"floats":{"Filled":0.5,"Timer":true}})", {"Timer"}},
        BadEntryCase{"FloatAsOtherText",
                     R"({"ints":{"Coins":120},"floats":{"Filled":0.5,"Timer":"soon"}})",
                     {"Timer"}},
        BadEntryCase{
            "FloatBeyondRange", R"({"ints":{"Coins":120},"floats":{"Filled":0.5,"huge":1e39}})", {"huge"}},
        BadEntryCase{
            "FloatAsObject", R"({"ints":{"Coins":120},"floats":{"Filled":0.5,"o":{"x":1}}})", {"\"o\""}},
        BadEntryCase{"KeyInBothSections",
                     R"({"ints":{"Coins":120,"k":1},"floats":{"Filled":0.5,"k":2.5}})",
                     {"\"k\""}},
        BadEntryCase{"SeveralBad",
                     R"({"ints":{"Coins":120,"a":"x","b":[],"c":1.25},"floats":{"Filled":0.5,"d":null}})",
                     {"\"a\"", "\"b\"", "\"c\"", "\"d\""}}),
    [](const ::testing::TestParamInfo<BadEntryCase>& info) { return std::string(info.param.name); });

// A count beyond 32 bits, or written as a whole-number float, is held at the nearest 32-bit integer (one log
// line) and written back as that integer, never dropped to the default.
TEST(PrefStore, WholeNumbersBeyond32BitsOrWrittenAsFloatsAreHeldNotDropped) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    struct Case {
        const char* written;
        std::int32_t read;
    };
    // 2147483648 is one above the largest int32 and -2147483649 one below the smallest, so both
    // sit right at the limit. 18446744073709551615 does not even fit a signed 64-bit number;
    // converted carelessly it could turn into -1. The remaining ones are written as floats but are
    // whole, so 5e3 reads as 5000.
    const Case cases[] = {
        {"5000000000", kMax}, {"2147483648", kMax},   {"-2147483649", kMin}, {"18446744073709551615", kMax},
        {"1e300", kMax},      {"-1e300", kMin},       {"5000.0", 5000},      {"5e3", 5000},
        {"-7.0", -7},         {"2147483647.0", kMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        TempDir dir;
        const fs::path file = dir / "prefs.json";
        WriteRaw(file, std::string(R"({"ints":{"Coins":)") + c.written + R"(,"Level":20}})");
        LogCapture log;
        PrefStore store(file);
        // Counts as an ordinary load, not as `DroppedEntries`, although a warning is logged. The
        // player keeps a value close to the stored one.
        EXPECT_EQ(store.lastLoad(), LoadOutcome::Loaded);
        EXPECT_EQ(store.GetInt("Coins", -1), c.read);
        EXPECT_EQ(store.GetInt("Level"), 20);
        ASSERT_EQ(log.Warnings(), 1u) << log.All();
        EXPECT_NE(log.All().find("\"Coins\""), std::string::npos) << log.All();
        // The load must have left the store dirty, otherwise this would write nothing and the
        // second load would warn again. The silence checked below proves that a plain integer is
        // now in the file.
        ASSERT_TRUE(store.Flush());
        LogCapture quiet;
        EXPECT_EQ(PrefStore(file).GetInt("Coins", -1), c.read);
        EXPECT_EQ(quiet.lines.size(), 0u) << quiet.All();
    }
}

// The newest file gone beside a sound previous generation: that one is played (with a log line), and the
// run's later writes never turn defaults into the previous generation.
TEST(PrefStore, AMissingNewestFileRecoversFromThePreviousGeneration) {
    TempDir dir;
    const fs::path file = dir / "prefs.json";
    // Only the previous generation exists, as if the newest file had been deleted. Without a look
    // at it the store would count as `Fresh` and the progress would seem lost.
    WriteRaw(PrefStore::PreviousPath(file), R"({"ints":{"Coins":5000,"current_Level_Index":20}})");
    LogCapture log;
    PrefStore store(file);
    EXPECT_EQ(store.lastLoad(), LoadOutcome::Recovered);
    EXPECT_EQ(store.GetInt(keys::Coins), 5000);
    EXPECT_EQ(store.GetInt(keys::current_Level_Index), 20);
    ASSERT_EQ(log.Warnings(), 1u) << log.All();
    EXPECT_NE(log.All().find("is missing; recovered from the previous generation"), std::string::npos)
        << log.All();
    for (int coins : {5001, 5002}) {  // two writes: the second one keeps the first as the previous one
        store.SetInt(keys::Coins, coins);
        ASSERT_TRUE(store.Flush());
    }
    EXPECT_EQ(PrefStore(file).GetInt(keys::current_Level_Index), 20);
    // The first `Flush` wrote 5001 as the newest file, and the second moved that one to the
    // previous place and wrote 5002. The level of 20 in both files shows that the recovered values
    // went into each write, not just the changed one.
    EXPECT_EQ(PrefStore(PrefStore::PreviousPath(file)).GetInt(keys::Coins), 5001);
    EXPECT_EQ(PrefStore(PrefStore::PreviousPath(file)).GetInt(keys::current_Level_Index), 20);
}

// A newest file that is there but cannot be read, beside a sound previous generation: the run plays on the
// previous one and writes neither (the newest may hold good progress a later run can read).
TEST(PrefStore, AnUnreadableNewestFilePlaysOnThePreviousGenerationAndWritesNeither) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* reason;
    };
    // In each case something exists at the path but cannot be read. The dangling link is the
    // subtle one: opening it reports "No such file", yet it must not be taken for a missing file,
    // or the store would write there. The large file is only stretched to one byte over the limit,
    // so the test need not write 64 MiB.
    const std::vector<Case> cases = {
        {"folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }, "folder"},
        {"named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "named pipe"},
        {"dangling link", [](const fs::path& p) { fs::create_symlink(p.string() + ".gone", p); },
         "No such file"},
        {"over 64 MiB", [](const fs::path& p) { WriteRaw(p, "{}"), fs::resize_file(p, kMaxReadBytes + 1); },
         "larger than"},
        {"permission denied", [](const fs::path& p) { WriteRaw(p, R"({"ints":{"Coins":9}})"); }, "denied"},
    };
    const std::string previousText = R"({"ints":{"Coins":5000,"current_Level_Index":20}})";
    for (const Case& c : cases) {
        // Without a previous generation the run plays on defaults, with one on its values. Neither
        // run may write.
        for (const bool withPrevious : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (withPrevious ? ", with a previous one" : ", alone"));
            TempDir dir;
            const fs::path file = dir / "prefs.json";
            c.make(file);
            if (withPrevious) WriteRaw(PrefStore::PreviousPath(file), previousText);
            // Taken after both files are in place, so the comparison at the end finds any file
            // added or removed by the load or the flushes.
            const std::vector<std::string> before = dir.Names();
            ScopedFileCalls calls;  // root reads anything: the refusal comes through the seam
            if (std::string(c.name) == "permission denied") {
                // The call in use is captured before it is replaced, so the wrapper passes other
                // paths on to it and does not call itself. Only paths ending in "prefs.json" are
                // refused, which leaves the previous generation readable.
                calls.calls().open = [open = CurrentFileCalls().open](const char* path, int flags,
                                                                      mode_t mode) {
                    if (std::string_view(path).ends_with("prefs.json")) return errno = EACCES, -1;
                    return open(path, flags, mode);
                };
            }
            LogCapture log;
            PrefStore store(file);
            EXPECT_EQ(store.lastLoad(),
                      withPrevious ? LoadOutcome::UnreadablePlayingPrevious : LoadOutcome::Unreadable);
            // 20 can only come from the previous file and 1 only from the caller's default, so the
            // value shows which source the run plays on.
            EXPECT_EQ(store.GetInt(keys::current_Level_Index, 1), withPrevious ? 20 : 1);
            EXPECT_EQ(log.Warnings(), 1u) << log.All();
            EXPECT_NE(log.All().find(c.reason), std::string::npos) << log.All();
            EXPECT_FALSE(store.persistent());
            store.SetInt(keys::Coins, 7);
            // Flushed twice because a second write is the one that would push a file written by
            // this run into the previous place.
            EXPECT_TRUE(store.Flush());
            EXPECT_TRUE(store.Flush());
            EXPECT_EQ(dir.Names(), before);
            if (withPrevious) {
                EXPECT_EQ(ReadFile(PrefStore::PreviousPath(file)), previousText);
            }
        }
    }
}

// A previous generation that is there but cannot be used is never replaced by a run that started on
// defaults: it may be the only copy of the player's progress.
TEST(PrefStore, APreviousGenerationThatCannotBeUsedIsNeverWrittenOverWithDefaults) {
    struct Case {
        const char* name;
        const char* newest;  // nullptr: no newest file
    };
    const Case cases[] = {{"newest missing", nullptr}, {"newest torn", "{ torn"}};
    // The closing brace of the whole document is missing, so this does not parse, although the
    // numbers in it could still be rescued by hand.
    const std::string previousText = R"({"ints":{"Coins":5000,"current_Level_Index":20})";  // torn too
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir / "prefs.json";
        if (c.newest) WriteRaw(file, c.newest);
        WriteRaw(PrefStore::PreviousPath(file), previousText);
        LogCapture log;
        PrefStore store(file);
        EXPECT_NE(log.All().find("the previous generation"), std::string::npos) << log.All();
        // Three flushes, because a single one would not show the harm: normally the second moves
        // the first one's file into the previous place, and the player's old data would be gone.
        // Here the newest file is written each time, as the 3 read back below shows, while the
        // previous one stays as it was.
        for (int coins : {1, 2, 3}) {
            store.SetInt(keys::Coins, coins);
            ASSERT_TRUE(store.Flush());
        }
        EXPECT_EQ(ReadFile(PrefStore::PreviousPath(file)), previousText);
        EXPECT_EQ(PrefStore(file).GetInt(keys::Coins), 3);
    }
}

TEST(PrefStore, IntegersAreFloatsAndUnknownMembersAreIgnored) {
    TempDir dir;
    // A whole number is accepted among the floats, while a fraction among the ints is not. A
    // missing "ints" section counts as empty, and a member the store does not know is neither an
    // error nor worth a log line.
    WriteRaw(dir / "p.json", R"({"version":2,"floats":{"Filled":1,"Timer":-3}})");
    LogCapture log;
    PrefStore store(dir / "p.json");
    EXPECT_EQ(store.lastLoad(), LoadOutcome::Loaded);
    EXPECT_EQ(log.lines.size(), 0u) << log.All();
    EXPECT_EQ(store.GetFloat("Filled"), 1.f);
    EXPECT_EQ(store.GetFloat("Timer"), -3.f);
    EXPECT_TRUE(store.ints().empty());
}

TEST(PrefStore, OpenRemovesLeftoverTemporaries) {
    TempDir dir;
    // Shaped like a temporary file of a process that died while writing: the number after "tmp-"
    // is the id of a process that no longer runs. Opening the store removes it and creates nothing
    // itself, so the folder ends up empty.
    WriteRaw(dir / ("prefs.json.tmp-" + std::to_string(DeadPid()) + "-3"), "half");
    PrefStore store(dir / "prefs.json");
    EXPECT_TRUE(dir.Names().empty());
}

TEST(PrefStore, FailingFlushStaysDirtyRetriesAndLogsOnce) {
    TempDir dir;
    // Opened before "sub" exists, so the file just counts as missing. The plain file that takes
    // the folder's place afterwards makes every write fail.
    PrefStore store(dir / "sub" / "prefs.json");
    WriteRaw(dir / "sub", "a file where the folder should be");
    LogCapture log;
    store.SetInt("Coins", 1);
    for (int frame = 0; frame < 30; ++frame)
        EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(store.dirty());
    // 30 failed flushes, one for each frame, give one warning; a warning each time would flood the
    // log.
    EXPECT_EQ(log.Warnings(), 1u) << log.All();
    EXPECT_EQ(store.writes(), 0u);

    fs::remove(dir / "sub");  // the disk recovers
    // No setter ran since the failures: the store stayed dirty, so this call writes the waiting
    // value. It also has to create the folder "sub", which is gone now.
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(store.dirty());
    EXPECT_EQ(store.writes(), 1u);
    EXPECT_EQ(PrefStore(dir / "sub" / "prefs.json").GetInt("Coins"), 1);
}

TEST(PrefStore, OpenDiscardsUnflushedChangesAndSwitchesFile) {
    TempDir dir;
    PrefStore a(dir / "a.json");
    a.SetInt("x", 1);
    a.Flush();
    PrefStore store;
    store.SetInt("y", 2);
    // Opening replaces the contents completely. "y" is neither merged into the loaded values nor
    // written to the new file, so a caller who wants to keep changes must flush before calling
    // `Open`.
    EXPECT_EQ(store.Open(dir / "a.json"), LoadOutcome::Loaded);
    EXPECT_FALSE(store.HasKey("y"));
    EXPECT_EQ(store.GetInt("x"), 1);
    EXPECT_EQ(store.path(), dir / "a.json");
    EXPECT_FALSE(store.dirty());
}

// ---- The process-wide store
// --------------------------------------------------------------------------------------

TEST(Prefs, BuiltInStoreAnswersWhenNoneIsInstalled) {
    // Also checks that no earlier test in the process has left a store installed.
    ASSERT_EQ(Prefs::Install(nullptr), nullptr);
    EXPECT_EQ(&Prefs::Store(), &Prefs::BuiltIn());
    Prefs::SetInt("Prefs.BuiltIn.Test", 3);
    EXPECT_EQ(Prefs::BuiltIn().GetInt("Prefs.BuiltIn.Test"), 3);
    // The built-in store lives as long as the process, so the key is removed again to keep it from
    // later tests.
    Prefs::DeleteKey("Prefs.BuiltIn.Test");
    EXPECT_FALSE(Prefs::HasKey("Prefs.BuiltIn.Test"));
}

TEST(Prefs, ForwardsToTheInstalledStore) {
    PrefStore mine;
    PrefStore* previous = Prefs::Install(&mine);
    Prefs::SetInt(keys::Coins, 40);
    Prefs::SetFloat(keys::Filled, 0.5f);
    EXPECT_EQ(mine.GetInt(keys::Coins), 40);
    EXPECT_EQ(Prefs::GetInt(keys::Coins), 40);
    EXPECT_EQ(Prefs::GetFloat(keys::Filled), 0.5f);
    EXPECT_EQ(Prefs::GetInt(keys::Next_Bonus, 3), 3);
    EXPECT_TRUE(Prefs::HasKey(keys::Coins));
    // The installed store takes the place of the built-in one; values are not written to both.
    EXPECT_FALSE(Prefs::BuiltIn().HasKey(keys::Coins));
    Prefs::DeleteKey(keys::Coins);
    EXPECT_FALSE(mine.HasKey(keys::Coins));
    // `mine` is a local object, so it has to be taken out before it is destroyed. `Install`
    // returns the store it replaces, which confirms that `mine` was in use until now.
    EXPECT_EQ(Prefs::Install(previous), &mine);
}

// The address of the current store is compared, not its contents: inside the scope it must be
// another store, and afterwards the very same one as before. The key set inside must not have
// leaked into that one.
TEST(Prefs, ScopedStoreIsEmptyAndPutsBackThePrevious) {
    PrefStore* before = &Prefs::Store();
    {
        ScopedPrefStore scoped;
        EXPECT_NE(&Prefs::Store(), before);
        EXPECT_TRUE(scoped.store().ints().empty());
        Prefs::SetInt("x", 1);
        EXPECT_EQ(scoped.store().GetInt("x"), 1);
    }
    EXPECT_EQ(&Prefs::Store(), before);
    EXPECT_FALSE(Prefs::HasKey("x"));
}

}  // namespace
}  // namespace decant::store
