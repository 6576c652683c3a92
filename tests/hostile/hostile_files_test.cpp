// Hostile files and arguments against the whole executable: deep nesting in
// every kind of data file, preference files that are not files or are too
// large, a torn event log, tampered replays, damaged assets (in headless and
// windowed runs alike), and arguments no run can use. Each row names its
// message and exit status; every row leaves the stored preferences as they
// were (or, where they are the hostile file, keeps that file aside intact).
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/hostile/run_pipdash.h"
#include "tests/platform/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using pip_test::TempFolder;

// The values a first start stores, written as the store writes them: a run
// that changes nothing leaves this file byte for byte.
const std::string kStoredPrefs =
    "{\n  \"IsMusicOn\": 1,\n  \"IsSoundOn\": 1,\n  \"IsVibrationOn\": 1,\n  \"Last_Level\": 4,\n  \"score\": \"12.5\"\n}\n";

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison in the caller. Reading a FIFO or an endless device here would block or never end,
// which is why the rows for those inspect the entry's type instead.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Makes the parent folders first, so a row can name a file in a folder that does not exist yet.
// The stream is a temporary, closed and flushed by the end of the statement, before any run is
// started on the file.
void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

std::string Repeat(const std::string& s, size_t n) {
    std::string out;
    out.reserve(s.size() * n);
    for (size_t i = 0; i < n; ++i) out += s;
    return out;
}

// A list nested `depth` times inside an object: {"key": [[[...]]]}.
std::string DeepList(const std::string& key, size_t depth) {
    // The object itself is the first level, so `depth` lists make depth + 1 levels. With the key
    // "assets" the first bracket stands at column 12 and opens level 2, so level 65, the first
    // past a limit of 64, opens at column 75. A key one letter longer moves that column by one,
    // which is how the expected columns in the rows are found.
    return "{\"" + key + "\": " + Repeat("[", depth) + Repeat("]", depth) + "}";
}

// One run's folders: a data folder holding the stored preferences, and, on
// first use, a copy of the shipped assets to damage.
class Sandbox {
public:
    Sandbox() { Write(Data() / "prefs.json", kStoredPrefs); }
    fs::path Root() const { return folder_.Path(); }
    fs::path Data() const { return Root() / "data"; }
    fs::path Assets() {
        const fs::path copy = Root() / "assets";
        // The copy is made once per sandbox, so several changes to one sandbox add up. Rows that
        // never ask for it skip the copying and run without --assets.
        if (!fs::exists(copy)) fs::copy(SOURCE_ASSETS_DIR, copy, fs::copy_options::recursive);
        return copy;
    }
    // Changes the first `from` in an assets file; a fixture that no longer
    // matches the shipped files fails here instead of testing nothing.
    void Replace(const std::string& file, const std::string& from, const std::string& to) {
        const fs::path p = Assets() / file;
        std::string text = Read(p);
        const size_t at = text.find(from);
        // A fatal failure here leaves only this function, not the row that called it. The loop in
        // the test looks for it after building the arguments and stops there.
        ASSERT_NE(at, std::string::npos) << file << " no longer holds " << from;
        text.replace(at, from.size(), to);
        Write(p, text);
    }
    void Put(const std::string& file, const std::string& bytes) { Write(Assets() / file, bytes); }
    std::vector<std::string> WithAssets(std::vector<std::string> args) {
        args.insert(args.begin(), {"--assets", Assets().string()});
        return args;
    }
    std::vector<fs::path> DamagedPrefs() const {
        std::vector<fs::path> out;
        // Matches by the start of the name only, whatever follows it, and in no particular order.
        // Callers must check that there is exactly one before they take the first.
        for (const auto& e : fs::directory_iterator(Data()))
            if (e.path().filename().string().rfind("prefs.json.damaged-", 0) == 0) out.push_back(e.path());
        return out;
    }

private:
    TempFolder folder_;
};

// Replays: one recorded run, and the checksum the format signs lines with, so
// a row can change a field and sign again (to reach the field's own check)
// or leave it unsigned (to reach the checksum).
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    // The newlines are dropped, and a last line without one still counts: "a\nb" and "a\nb\n" both
    // give two lines. The torn event log relies on this.
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// Writes the last line anew from the lines before it: the number of frame lines, then the checksum
// in hexadecimal. The first and last lines are left out of the sum, and so are the newlines, so
// joining or splitting lines alone does not change it. The seed header at index 1 is included.
// Needs at least one line, since the last is overwritten.
std::string Signed(std::vector<std::string> lines) {
    uint64_t h = 1469598103934665603ull;
    size_t frames = 0;
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
        for (unsigned char c : lines[i]) {
            h ^= c;
            h *= 1099511628211ull;
        }
        // Only frame lines are counted, so a row may insert a line of another kind without
        // changing the total, while an inserted frame raises it.
        if (lines[i].rfind("f ", 0) == 0) ++frames;
    }
    std::ostringstream end;
    end << "end " << frames << " " << std::hex << h;
    lines.back() = end.str();
    std::string out;
    for (auto& l : lines) out += l + "\n";
    return out;
}

class HostileFiles : public ::testing::Test {
protected:
    // Records one real run for the whole suite and keeps its lines in memory. Tampering works on
    // copies of them, so no row can spoil the recording for the next. The checks at the end pin
    // what the rows build on: a header at index 1 that starts with seed 3.
    static void SetUpTestSuite() {
        recording_ = new TempFolder();
        const std::string log = recording_->File("run.log");
        const auto r = pip_test::RunPipDash(PIPDASH_PATH,
                                            {"--headless", "--autoplay", "--frames", "30", "--seed", "3", "--record", log,
                                             "--data-dir", recording_->File("data")},
                                            120);
        ASSERT_EQ(r.status, 0) << r.errors;
        replay_ = Lines(Read(log));
        ASSERT_GE(replay_.size(), 4u);
        ASSERT_EQ(replay_[1].rfind("seed 3 ", 0), 0u) << replay_[1];
    }
    static void TearDownTestSuite() {
        delete recording_;
        recording_ = nullptr;
    }
    static TempFolder* recording_;
    static std::vector<std::string> replay_;
};
TempFolder* HostileFiles::recording_ = nullptr;
std::vector<std::string> HostileFiles::replay_;

// A missing `from` is reported and the line comes back unchanged. The check is EXPECT because
// ASSERT cannot be used in a function that returns a value, so the row still runs after such a
// failure.
std::string ReplaceIn(std::string line, const std::string& from, const std::string& to) {
    const size_t at = line.find(from);
    EXPECT_NE(at, std::string::npos) << line << " holds no " << from;
    if (at != std::string::npos) line.replace(at, from.size(), to);
    return line;
}

enum class Paths { Headless, HeadlessAndWindowed };
// Kept makes the loop compare prefs.json with the stored text byte for byte. SetAside skips that,
// since the file there is the hostile one, and leaves the checking to the row's `after`.
enum class Prefs { Kept, SetAside };

// One case of the table. `message` need only occur somewhere in stderr, so a row may stop short of
// a part that can vary. In these rows status 0 means the run went on, 1 that a file stopped it and
// 2 that the arguments were refused.
struct Row {
    std::string name;
    Paths paths;
    // Damages the sandbox; answers the run's arguments (less --data-dir and
    // the --headless or --size that the path adds).
    std::function<std::vector<std::string>(Sandbox&)> make;
    int status;
    std::string message;
    Prefs prefs = Prefs::Kept;
    std::function<void(Sandbox&)> after = nullptr;
};

// Enough for a run to load its files and step a little, while keeping a long table of whole runs
// quick.
const std::vector<std::string> kFrames = {"--frames", "3"};

// The helpers below build rows for the three common shapes, and the loop at the end runs the
// table. A row's `make` does its damage only when the loop calls it, so building the table touches
// no files.
TEST_F(HostileFiles, EachEndsInItsMessageAndStatusAndKeepsTheStoredPreferences) {
    auto replayRow = [](std::string name, std::function<std::string(std::vector<std::string>)> tamper,
                        std::string message) {
        // The tampering function is captured by value because the row outlives this call. It takes
        // the lines by value too, so it changes its own copy and `replay_` stays as recorded.
        return Row{std::move(name), Paths::Headless,
                   [tamper](Sandbox& s) {
                       const fs::path file = s.Root() / "tampered.log";
                       Write(file, tamper(replay_));
                       return std::vector<std::string>{"--replay", file.string()};
                   },
                   1, std::move(message)};
    };
    auto prefsRow = [](std::string name, std::function<void(const fs::path&)> make, std::string message,
                       std::function<void(const fs::path&)> checkAside) {
        return Row{std::move(name), Paths::Headless,
                   [make](Sandbox& s) {
                       // The stored file has to go first: neither a FIFO nor a link can be made
                       // where a file already stands, and writing through a link would reach its
                       // target.
                       fs::remove(s.Data() / "prefs.json");
                       make(s.Data() / "prefs.json");
                       return kFrames;
                   },
                   0, std::move(message), Prefs::SetAside,
                   [checkAside](Sandbox& s) {
                       const auto aside = s.DamagedPrefs();
                       ASSERT_EQ(aside.size(), 1u) << "the hostile file is set aside, once";
                       checkAside(aside[0]);
                       // The run went on from defaults, in a file of its own.
                       EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(s.Data() / "prefs.json")));
                   }};
    };
    // Twice the 1048576 bytes the message names as the limit, so the surrounding JSON makes no
    // difference to which side it falls on.
    const std::string bigValue(2 * 1024 * 1024, 'x');
    // The recording's first frame line (after the header and the screen size).
    size_t f0 = 0;
    while (f0 < replay_.size() && replay_[f0].rfind("f ", 0) != 0) ++f0;
    // Two rows change the frame at f0 or the line after it, so both must exist. This also stops
    // the test when no recording was made. Indexes count from 0 and messages from 1: the frame at
    // index f0 is reported as line f0 + 1.
    ASSERT_LT(f0 + 1, replay_.size());
    auto argRow = [](std::string name, std::vector<std::string> args, std::string message) {
        return Row{std::move(name), Paths::Headless, [args](Sandbox&) { return args; }, 2, std::move(message)};
    };

    const std::vector<Row> rows = {
        // Nesting, in every kind of data file, refused before anything is built.
        {"template with 100,000 nested children", Paths::Headless,
         [](Sandbox& s) {
             // Each repeat adds two levels, an object and its list. The outer object and list are
             // levels 1 and 2, so 31 repeats reach 64 and the brace of the 32nd is the first too
             // deep. The brackets are all closed, so depth is the only thing wrong with the text.
             s.Put("templates/dominos/Piece.json",
                   "{\"name\": \"Piece\", \"children\": [" + Repeat("{\"name\": \"n\", \"children\": [", 100000) +
                       Repeat("]}", 100000) + "]}");
             return s.WithAssets(kFrames);
         },
         1, "Piece.json: nested deeper than 64 levels at line 1, column "},
        {"manifest of 1,000,000 nested lists", Paths::Headless,
         [](Sandbox& s) {
             s.Put("manifest.json", DeepList("assets", 1000000));
             return s.WithAssets(kFrames);
         },
         1, "manifest.json: nested deeper than 64 levels at line 1, column 75"},
        {"scene nested too deeply", Paths::Headless,
         [](Sandbox& s) {
             // Puts the deep list just inside the scene's outermost object and leaves the rest as
             // shipped. With that object the 70 lists make 71 levels, just past the limit, where
             // other rows go far beyond it.
             s.Replace("scenes/main.json", "{", "{\"deep\": " + Repeat("[", 70) + Repeat("]", 70) + ",");
             return s.WithAssets(kFrames);
         },
         1, "main.json: nested deeper than 64 levels"},
        {"settings nested too deeply", Paths::Headless,
         [](Sandbox& s) {
             // The key takes 15 characters with its quotes, so the first list opens at column 19
             // and the 64th, which is level 65, at column 82.
             s.Put("settings.json", DeepList("applicationId", 500));
             return s.WithAssets(kFrames);
         },
         1, "settings.json: nested deeper than 64 levels at line 1, column 82"},
        {"feedback set nested too deeply", Paths::Headless,
         [](Sandbox& s) {
             s.Put("feedback/death.json", DeepList("pattern", 100000));
             return s.WithAssets(kFrames);
         },
         1, "asset \"fb_death\": nested deeper than 64 levels at line 1, column 76"},

        // Data files that are not files: refused, never opened to block or stream.
        {"scene file a FIFO", Paths::Headless,
         [](Sandbox& s) {
             const fs::path scene = s.Assets() / "scenes" / "main.json";
             fs::remove(scene);
             // Opening a FIFO for reading normally waits for a writer, and none ever comes. A
             // reader that opens before checking the type would show up here as a hung run.
             EXPECT_EQ(::mkfifo(scene.c_str(), 0600), 0);
             return s.WithAssets(kFrames);
         },
         1, "main.json: not a regular file"},
        {"settings a link to an endless device", Paths::Headless,
         [](Sandbox& s) {
             fs::remove(s.Assets() / "settings.json");
             // The device never reports an end, so reading until the end of the file would not
             // finish. The name still looks like an ordinary settings file, and only the link's
             // target gives it away.
             fs::create_symlink("/dev/zero", s.Assets() / "settings.json");
             return s.WithAssets(kFrames);
         },
         1, "settings.json: not a regular file"},

        // Preference files that are not the store's: set aside, defaults, one line.
        prefsRow("preferences nested too deeply",
                 [](const fs::path& p) { Write(p, DeepList("score", 100000)); }, "is nested deeper than 64 levels",
                 [](const fs::path& aside) { EXPECT_EQ(Read(aside), DeepList("score", 100000)); }),
        prefsRow("preferences a link to an endless device",
                 [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "is not a regular file",
                 [](const fs::path& aside) {
                     // The link itself must have been moved, not a copy of what it points to. The
                     // target is compared as text and never opened.
                     ASSERT_TRUE(fs::is_symlink(aside));
                     EXPECT_EQ(fs::read_symlink(aside), "/dev/zero");
                 }),
        prefsRow("preferences a FIFO nobody writes",
                 [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "is not a regular file",
                 [](const fs::path& aside) { EXPECT_TRUE(fs::is_fifo(aside)); }),
        prefsRow("preferences with a 2 MiB value",
                 [bigValue](const fs::path& p) { Write(p, "{\"score\": \"" + bigValue + "\"}"); },
                 "is larger than 1048576 bytes",
                 [bigValue](const fs::path& aside) { EXPECT_EQ(Read(aside), "{\"score\": \"" + bigValue + "\"}"); }),

        // A torn last event: the next run starts on a line of its own.
        {"event log with a torn last line", Paths::Headless,
         [](Sandbox& s) {
             // The second line has neither a closing quote nor a newline, as if the write had
             // stopped partway. An event simply appended would join onto it and be lost with it.
             Write(s.Data() / "events.jsonl", "{\"event\": \"whole\"}\n{\"event\": \"to");
             return kFrames;
         },
         0, "ended in a torn line", Prefs::Kept,
         [](Sandbox& s) {
             // The torn piece must stay as it was at index 1, ended by a newline, with at least
             // one new event after it. Every other line has to parse alone, so index 1 is the only
             // one excused.
             const auto lines = Lines(Read(s.Data() / "events.jsonl"));
             ASSERT_GE(lines.size(), 3u) << "the run logged events of its own";
             EXPECT_EQ(lines[1], "{\"event\": \"to");
             for (size_t i = 0; i < lines.size(); ++i)
                 if (i != 1) EXPECT_TRUE(nlohmann::json::accept(lines[i])) << "line " << i << ": " << lines[i];
         }},

        // Replays: the header is signed, and every value is checked as the command line checks it.
        replayRow("replay with its seed changed",
                  [](std::vector<std::string> l) {
                      // The lines are joined without signing, so the end line still carries the
                      // sum for seed 3. Seed 4 is valid in itself, which leaves the checksum as
                      // the only thing to object to.
                      l[1] = ReplaceIn(l[1], "seed 3 ", "seed 4 ");
                      std::string out;
                      for (auto& x : l) out += x + "\n";
                      return out;
                  },
                  "do not match its checksum"),
        replayRow("replay with end segment zzz, signed again",
                  [](std::vector<std::string> l) {
                      l[1] = ReplaceIn(l[1], "end-segment -", "end-segment zzz");
                      return Signed(l);
                  },
                  "the end segment must be finale, dominos or -, not zzz"),
        replayRow("replay with a 24-digit seed, signed again",
                  [](std::vector<std::string> l) {
                      // The largest seed, 2^64 - 1, has 20 digits, so 24 digits overflow. Signing
                      // again gets the line past the checksum to the seed's own check.
                      l[1] = ReplaceIn(l[1], "seed 3 ", "seed 123456789012345678901234 ");
                      return Signed(l);
                  },
                  "the seed must be a whole number below 2^64"),
        replayRow("replay with a header frame time of inf, signed again",
                  [](std::vector<std::string> l) {
                      // The recorded value is 1/60 of a second written as a hexadecimal float,
                      // 1.0666667 / 64 = 0.0166667. The text must match the recording exactly, or
                      // ReplaceIn reports it.
                      l[1] = ReplaceIn(l[1], "frame-time 0x1.111112p-6", "frame-time inf");
                      return Signed(l);
                  },
                  "the frame time must be from 0.0001 to 1 seconds, not inf"),
        replayRow("replay with a frame of inf seconds, signed again",
                  [f0](std::vector<std::string> l) {
                      l[f0] = ReplaceIn(l[f0], "f 0x1.111112p-6", "f inf");
                      return Signed(l);
                  },
                  "line " + std::to_string(f0 + 1) + ": a frame time must be from 0 to 1 seconds"),
        replayRow("replay with a frame of 2^100 seconds, signed again",
                  [f0](std::vector<std::string> l) {
                      // Finite, unlike inf, so only a range check can refuse it. It sits on the
                      // line after the first frame, which also shows that the message counts lines
                      // rather than always naming the first frame.
                      l[f0 + 1] = ReplaceIn(l[f0 + 1], "f 0x1.111112p-6", "f 0x1p+100");
                      return Signed(l);
                  },
                  "line " + std::to_string(f0 + 2) + ": a frame time must be from 0 to 1 seconds"),
        replayRow("replay with a screen of 0 by 0 pixels, signed again",
                  [f0](std::vector<std::string> l) {
                      // Goes in right after the first frame, at index f0 + 1, and so is reported
                      // as line f0 + 2. It is not a frame line, so the signed frame count stays
                      // true.
                      l.insert(l.begin() + static_cast<long>(f0) + 1, "screen 0 0");
                      return Signed(l);
                  },
                  "line " + std::to_string(f0 + 2) + ": a screen must be from 1 to 16384 pixels a side"),
        {"replay of an endless device", Paths::Headless,
         [](Sandbox&) { return std::vector<std::string>{"--replay", "/dev/zero"}; }, 1,
         "/dev/zero is damaged: line 1 is longer than 1048832 bytes"},
        replayRow("replay past the frame cap, signed",
                  [f0](std::vector<std::string> l) {
                      // Copied first because a vector must not be given one of its own elements to
                      // insert repeatedly. The 500001 copies pass the cap of 500000 by themselves,
                      // whatever the recording adds, and the count and checksum are signed to
                      // match.
                      const std::string frame = l[f0];
                      l.insert(l.begin() + static_cast<long>(f0), 500001, frame);
                      return Signed(l);
                  },
                  "holds more than 500000 frames, the most a replay may"),

        // Damaged assets: refused alike with and without a window.
        {"unknown mesh name", Paths::HeadlessAndWindowed,
         [](Sandbox& s) {
             s.Replace("templates/dominos/ChainDomino.json", "\"mesh\": \"Box\"", "\"mesh\": \"Boxx\"");
             return s.WithAssets(kFrames);
         },
         1, "ChainDomino.json: object \"/ChainDomino/Band\", field \"MeshRenderer.mesh\": unknown mesh \"Boxx\""},
        {"zero-size Ogg", Paths::HeadlessAndWindowed,
         [](Sandbox& s) {
             s.Put("audio/button.ogg", "");
             return s.WithAssets(kFrames);
         },
         1, "asset \"sfx_button\": could not load"},
        {"Ogg whose stream is damaged", Paths::HeadlessAndWindowed,
         [](Sandbox& s) {
             // Begins with the marker of a real Ogg page and goes on with text, so a look at the
             // first four bytes alone would accept it.
             s.Put("audio/tap.ogg", "OggS" + Repeat("\x01\x02 not vorbis ", 100));
             return s.WithAssets(kFrames);
         },
         1, "asset \"sfx_tap\": could not load"},
        {"zero-size WAV", Paths::HeadlessAndWindowed,
         [](Sandbox& s) {
             // The shipped sound is an Ogg, so the manifest is pointed at a WAV name before the
             // file is put there. The asset keeps its name, which is why the message still says
             // sfx_win.
             s.Replace("manifest.json", "audio/win.ogg", "audio/win.wav");
             s.Put("audio/win.wav", "");
             return s.WithAssets(kFrames);
         },
         1, "asset \"sfx_win\": could not load"},
        {"WAV with a damaged header", Paths::HeadlessAndWindowed,
         [](Sandbox& s) {
             s.Replace("manifest.json", "audio/win.ogg", "audio/win.wav");
             // The length is given because the text holds zero bytes, at the first of which a
             // plain C string would end. The format chunk claims 2 bytes, where a WAV needs at
             // least 16 to describe its samples.
             s.Put("audio/win.wav", std::string("RIFF\x10\0\0\0WAVEfmt \x02\0\0\0garbage-after-a-short-chunk", 47));
             return s.WithAssets(kFrames);
         },
         1, "asset \"sfx_win\": could not load"},
        {"zero-size promo clip", Paths::HeadlessAndWindowed,
         [](Sandbox& s) {
             s.Put("video/promo_bounce.frames", "");
             return s.WithAssets(kFrames);
         },
         1, "asset \"promo_bounce\": video "},
        {"promo clip that is not one", Paths::HeadlessAndWindowed,
         [](Sandbox& s) {
             s.Put("video/promo_spin.frames", Repeat("not a video at all ", 200));
             return s.WithAssets(kFrames);
         },
         1, "asset \"promo_spin\": video "},
        {"collider radius of 1e300", Paths::HeadlessAndWindowed,
         [](Sandbox& s) {
             // A valid JSON number that fits a double but not a float, whose largest value is
             // about 3.4e38. Narrowed unchecked, it could reach the physics as infinity.
             s.Replace("templates/character/Ragdoll.json", "\"radius\": 0.23", "\"radius\": 1e300");
             return s.WithAssets(kFrames);
         },
         1, "field \"SphereCollider.radius\": number 1e+300 is beyond the range of a float"},
        {"position of 1e300", Paths::HeadlessAndWindowed,
         [](Sandbox& s) {
             s.Replace("scenes/main.json", "\"position\": [0, -500, 0]", "\"position\": [1e300, -500, 0]");
             return s.WithAssets(kFrames);
         },
         1, "object \"/Dominos\", field \"transform.position\": number 1e+300 is beyond the range of a float"},
        {"current level of -7 in the scene", Paths::HeadlessAndWindowed,
         [](Sandbox& s) {
             s.Replace("scenes/main.json", "\"currentLevel\": 1", "\"currentLevel\": -7");
             return s.WithAssets(kFrames);
         },
         1, "field \"GameController.currentLevel\": must be from 1 to 100000, not -7"},

        // Arguments no run can use, and combinations that would do nothing.
        argRow("--at nan", {"--at", "nan"}, "--at needs seconds from 0 to 3600"),
        argRow("--at inf", {"--at", "inf"}, "--at needs seconds from 0 to 3600"),
        argRow("--frame-time inf", {"--frame-time", "inf", "--frames", "3"}, "--frame-time needs seconds from 0.0001 to 1"),
        argRow("--frame-time 2^100", {"--frame-time", "0x1p+100", "--frames", "3"},
               "--frame-time needs seconds from 0.0001 to 1"),
        argRow("--seed of 24 digits", {"--seed", "123456789012345678901234"}, "--seed needs a whole number below 2^64"),
        argRow("--screenshot without a window", {"--screenshot", "shot.png", "--frames", "3"},
               "--screenshot needs a window; it cannot be used with --headless"),
        argRow("--time-start without a window", {"--time-start", "--frames", "1"},
               "--time-start times the first frame on screen; it needs a window"),
        argRow("--record past the frame cap", {"--record", "run.log", "--frames", "500001"},
               "--record holds at most 500000 frames; --frames asks for more"),
        argRow("--replay with --frames", {"--replay", "run.log", "--frames", "3"}, "it cannot be used with --frames"),
        argRow("--replay with --screenshot", {"--replay", "run.log", "--screenshot", "s.png"},
               "it cannot be used with --screenshot"),
        {"--report into a missing folder", Paths::Headless,
         [](Sandbox& s) {
             // The folder is only named, never made. Write would create it, so the path is built
             // by hand.
             return std::vector<std::string>{"--autoplay", "--frames", "3", "--report",
                                             (s.Root() / "missing" / "r.json").string()};
         },
         1, "missing/r.json", Prefs::Kept,
         [](Sandbox&) {}},
    };

    for (const Row& row : rows) {
        const bool both = row.paths == Paths::HeadlessAndWindowed;
        for (const bool windowed : both ? std::vector<bool>{false, true} : std::vector<bool>{false}) {
            SCOPED_TRACE(row.name + (windowed ? " (windowed)" : " (headless)"));
            // A fresh sandbox for each run, not each row: a row run both ways damages its own copy
            // twice. Sharing one would make Replace fail the second time, its text being already
            // changed.
            Sandbox sandbox;
            std::vector<std::string> args = row.make(sandbox);
            // Without this, a fixture that failed to do its damage would be run as if it had. It
            // also ends the test after a fatal failure in an earlier row's `after`, which by
            // itself only leaves that function.
            if (::testing::Test::HasFatalFailure()) return;
            args.insert(args.end(), {"--data-dir", sandbox.Data().string()});
            if (windowed) args.insert(args.end(), {"--size", "54x96"});
            else args.push_back("--headless");

            const auto r = pip_test::RunPipDash(PIPDASH_PATH, args, 120);
            // Fatal, because a killed run has no exit status to compare and each further hang
            // would cost another two minutes.
            ASSERT_FALSE(r.hung) << "no answer within two minutes";
            EXPECT_EQ(r.status, row.status) << r.errors;
            EXPECT_NE(r.errors.find(row.message), std::string::npos) << r.errors.substr(0, 2000);
            EXPECT_EQ(r.errors.find(".tmp"), std::string::npos) << "a message names a temporary file: " << r.errors;
            // Holds for refused runs and for those that play their frames alike: neither may
            // rewrite, reorder or drop a stored value.
            if (row.prefs == Prefs::Kept) EXPECT_EQ(Read(sandbox.Data() / "prefs.json"), kStoredPrefs);
            if (row.after) row.after(sandbox);
        }
    }
}

} // namespace
