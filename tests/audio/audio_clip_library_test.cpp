// Sounds decoded ahead: on a thread of their own, one at a time, each taken
// by the Get that comes to it, its failure said by the thread that asks.
#include "engine/audio/audio_clip_library.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "engine/audio/recording_audio_backend.h"
#include "engine/core/log.h"

namespace eng {
namespace {

// Decodes slowly enough for two callers to meet, and notes every decode's
// file and thread; "damaged" files fail.
class SlowBackend : public RecordingAudioBackend {
public:
    explicit SlowBackend(bool ahead) : ahead_(ahead) {}
    bool DecodesAhead() const override { return ahead_; }
    AudioClipPtr DecodeClip(const std::string& path, std::string& error) override {
        AudioClipPtr clip = Decode(path);
        if (!clip) error = "damaged";
        return clip;
    }
    AudioClipPtr LoadClip(const std::string& path) override {
        AudioClipPtr clip = Decode(path);
        if (!clip) Log::Warn("sound: cannot load " + path + ": damaged");
        return clip;
    }

    struct Call {
        std::string path;
        std::thread::id thread;
    };
    std::vector<Call> Calls() {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    int mostAtOnce = 0;

private:
    AudioClipPtr Decode(const std::string& path) {
        const int now = ++inFlight_;
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        {
            std::lock_guard lock(mutex_);
            mostAtOnce = std::max(mostAtOnce, now);
            calls_.push_back({path, std::this_thread::get_id()});
        }
        --inFlight_;
        if (path.find("damaged") != std::string::npos) return nullptr;
        return RecordingAudioBackend::LoadClip(path);
    }

    bool ahead_;
    std::atomic<int> inFlight_{0};
    std::mutex mutex_;
    std::vector<Call> calls_;
};

TEST(AudioClipLibrary, DecodesAheadOnItsOwnThreadAndNeverBesideAnotherDecode) {
    SlowBackend backend(true);
    const auto self = std::this_thread::get_id();
    {
        AudioClipLibrary clips(backend);
        clips.DecodeAhead({"a/ice.ogg", "a/fire.ogg", "a/cash.ogg"});
        // Not asked for ahead, and asked for while the thread decodes:
        // decoded here, once the thread is through.
        const AudioClipPtr tap = clips.Get("a/tap.ogg");
        ASSERT_TRUE(tap);
        // Asked for ahead, and again: one decode.
        const AudioClipPtr cash = clips.Get("a/cash.ogg");
        ASSERT_TRUE(cash);
        EXPECT_EQ(cash->Name(), "cash");
        EXPECT_EQ(clips.Get("a/cash.ogg"), cash);
        EXPECT_EQ(clips.Get("a/ice.ogg")->Name(), "ice");
    }
    const auto calls = backend.Calls();
    ASSERT_EQ(calls.size(), 4u) << "each file decoded once";
    for (size_t i = 0; i < 3; ++i) EXPECT_NE(calls[i].thread, self) << calls[i].path << " was not decoded ahead";
    EXPECT_EQ(calls[3].path, "a/tap.ogg");
    EXPECT_EQ(calls[3].thread, self);
    EXPECT_EQ(backend.mostAtOnce, 1) << "the backend was called from two threads at once";
}

TEST(AudioClipLibrary, AFileThatFailsAheadIsSaidOnceByTheThreadThatAsks) {
    SlowBackend backend(true);
    std::mutex mutex;
    std::vector<std::pair<std::string, std::thread::id>> said;
    const int sink = Log::AddSink([&](LogLevel, std::string_view text) {
        std::lock_guard lock(mutex);
        said.emplace_back(std::string(text), std::this_thread::get_id());
    });
    {
        AudioClipLibrary clips(backend);
        clips.DecodeAhead({"a/damaged.ogg", "a/ice.ogg"});
        EXPECT_EQ(clips.Get("a/damaged.ogg"), nullptr);
        EXPECT_EQ(clips.Get("a/damaged.ogg"), nullptr) << "a failed file is remembered";
        EXPECT_TRUE(clips.Get("a/ice.ogg"));
    }
    Log::RemoveSink(sink);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].first, "sound: cannot load a/damaged.ogg: damaged");
    EXPECT_EQ(said[0].second, std::this_thread::get_id());
    EXPECT_EQ(backend.Calls().size(), 2u);
}

TEST(AudioClipLibrary, WithABackendThatCannotEverythingIsDecodedWhereAsked) {
    SlowBackend backend(false);
    {
        AudioClipLibrary clips(backend);
        clips.DecodeAhead({"a/ice.ogg", "a/fire.ogg"});
        EXPECT_TRUE(clips.Get("a/fire.ogg"));
    }
    const auto calls = backend.Calls();
    ASSERT_EQ(calls.size(), 1u) << "nothing decoded that was not asked for";
    EXPECT_EQ(calls[0].thread, std::this_thread::get_id());
}

TEST(AudioClipLibrary, GoneBeforeTheThreadIsThroughItWaitsForIt) {
    // A start that fails early drops the library while it decodes.
    SlowBackend backend(true);
    {
        AudioClipLibrary clips(backend);
        clips.DecodeAhead({"a/ice.ogg", "a/fire.ogg", "a/cash.ogg", "a/tap.ogg"});
    }
    EXPECT_EQ(backend.Calls().size(), 4u);
}

} // namespace
} // namespace eng
