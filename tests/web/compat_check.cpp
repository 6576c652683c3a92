// Prints what the game asks of <charconv>, <bit>, <array> and <coroutine>, so
// the web build's compat headers (web/compat, over Emscripten's older libc++)
// can be compared line by line with the desktop's libstdc++: the money text,
// the short-scale numbers and the saves are written and read through them.
#include <array>
#include <bit>
#include <charconv>
#include <compare>
#include <coroutine>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

namespace {

// Gives names instead of numbers, because errc values follow the platform's errno and may differ
// between the two builds being compared.
const char* Errc(std::errc e) {
    if (e == std::errc{}) return "ok";
    if (e == std::errc::invalid_argument) return "invalid_argument";
    if (e == std::errc::result_out_of_range) return "out_of_range";
    if (e == std::errc::value_too_large) return "too_large";
    return "other";
}

template <class... A>
void Print(const char* label, A... a) {
    // The longest text is the largest double with two decimals, 309 digits plus three characters,
    // so 512 is enough. to_chars writes no terminator, hence the string built up to r.ptr.
    char buf[512];
    auto r = std::to_chars(buf, buf + sizeof buf, a...);
    std::printf("%s %s [%s]\n", label, Errc(r.ec), std::string(buf, r.ptr).c_str());
}

// A minimal generator that owns its coroutine frame. The body does not start until the first Next,
// and the final suspend keeps the frame alive so that done() can be asked and the destructor can
// free it. Once Next has returned nullopt it must not be called again, as a finished coroutine
// cannot be resumed.
struct Gen {
    struct promise_type {
        int value = 0;
        Gen get_return_object() { return Gen{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(int v) { value = v; return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    std::coroutine_handle<promise_type> h;
    ~Gen() { if (h) h.destroy(); }
    std::optional<int> Next() { h.resume(); return h.done() ? std::nullopt : std::optional<int>(h.promise().value); }
};
Gen Squares(int n) { for (int i = 1; i <= n; ++i) co_yield i * i; }

// The defaulted comparison with a deduced result needs std::array to have its own <=>.
struct Keyed {
    std::array<int, 3> key;
    auto operator<=>(const Keyed&) const = default;
};

} // namespace

int main() {
    // Includes signed zero, values around the switch to exponents, subnormals and infinities.
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so it is stored as ...992.
    const double doubles[] = {0.0, -0.0, 1.0, 1.5, -2.25, 0.1, 1.0 / 3, 12.5, 100.0, 999999.0, 1e6, 1234567.5, 123456.7,
                              1e-5, 1.2e-5, 0.0001, 0.00012345, 2.5e-7, 1e10, 1e15, 1e16, 1e21, 1e22, 1e23,
                              9007199254740993.0, 12345678901234567890.0, 1.5e300, 5e-324, 1e-320,
                              3.14159265358979, std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (double d : doubles) {
        Print("d", d);
        Print("g", d, std::chars_format::general);
        Print("g15", d, std::chars_format::general, 15);
        // 16 digits after the point make 17 significant ones, enough to tell any two doubles
        // apart.
        Print("e16", d, std::chars_format::scientific, 16);
        Print("f2", d, std::chars_format::fixed, 2);
    }
    // Print deduces float, so the shortest text is found for float precision and 0.1f comes out as
    // 0.1.
    for (float f : {0.1f, 1.5f, 3.0e-8f, 16777216.0f, 1e10f, 123.456f, 0.3f}) Print("f", f);
    char tiny[4];
    // The number needs eight characters and has four, so too_large is expected; the buffer is not
    // read afterwards.
    auto small = std::to_chars(tiny, tiny + sizeof tiny, 123456.5);
    std::printf("too small a buffer: %s\n", Errc(small.ec));

    // from_chars takes neither a leading plus nor a space, and stops at the first character that
    // does not fit: "0x10" gives 0 with one character used, "12abc" gives 12 with two.
    const char* inputs[] = {"1.25", "-3e5", "+1", " 1", "1e400", "-1e400", "0x10", "inf", "nan", "12abc", "", "1e-400",
                            "1e-320", "-0", "0e999", "1.7976931348623157e308", "123456789012345678901234567890", ".5", "5."};
    for (const char* s : inputs) {
        // from_chars leaves its target alone on failure, so -1 in the output marks an input that
        // set nothing.
        double v = -1;
        auto r = std::from_chars(s, s + std::char_traits<char>::length(s), v, std::chars_format::general);
        std::printf("parse '%s': %s used %d value %.17g\n", s, Errc(r.ec), static_cast<int>(r.ptr - s), v);
    }
    float fv = 0;
    const char* f03 = "0.3";
    std::from_chars(f03, f03 + 3, fv);
    std::printf("parse float 0.3: %.9g\n", fv);

    std::printf("bit_cast %08x %016llx\n", std::bit_cast<uint32_t>(1.5f),
                static_cast<unsigned long long>(std::bit_cast<uint64_t>(-0.1)));
    // The second elements decide, 2 < 3, whatever the third ones are, so the line reads 1 1 1.
    const Keyed a{{1, 2, 3}}, b{{1, 3, 0}};
    std::printf("array <=>: %d %d %d\n", a < b, a == a, (b <=> a) > 0);
    // Should print 1 4 9 16 25, then stop at the empty optional.
    Gen g = Squares(5);
    std::printf("coroutine:");
    while (auto v = g.Next()) std::printf(" %d", *v);
    std::printf("\n");
}
