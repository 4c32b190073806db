// The Windows protector, built with MinGW-w64 and run under Wine (whose CryptProtectData
// works like the real one for these checks). No test framework is available there, so each
// check prints its name and the run ends with a count; the exit status is 1 on any failure.

#include "platform/credential_protection.hpp"
#include "platform/dpapi_protector.hpp"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace norva::platform;

// Both counters are raised by `check`; `main` prints them and derives the exit status from
// `g_failed`.
int g_passed = 0;
int g_failed = 0;

// A failed check is only counted and the run goes on, so a caller must return by itself before
// using a result that is not there.
void check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    // The conditional yields the counter itself, not a copy, so exactly one of the two goes up.
    ++(ok ? g_passed : g_failed);
}

std::vector<std::uint8_t> bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// The error is read only once the value is known to be absent, since it exists only then.
bool fails_with(const ProtectionResult& result, std::string_view text) {
    return !result.has_value() && result.error() == text;
}

// What the watched calls saw.
struct Watch {
    int frees = 0;
    // Stays false once a buffer was released with a byte still set, until `g_watch` is reset.
    bool zeroed_before_free = true;
    // Noted by the watched call, because LocalFree is given a pointer and no size.
    std::size_t freed_size = 0;
    DWORD flags = 0;
    bool plain_call = true; // no description, entropy, reserved value or prompt structure
    // Handed out by `odd_protect`; when not null it must come from LocalAlloc, because
    // `watched_free` passes it to LocalFree.
    BYTE* fake_output = nullptr;
    DWORD fake_size = 0;
};
Watch g_watch;

HLOCAL WINAPI watched_free(HLOCAL memory) {
    ++g_watch.frees;
    const auto* data = static_cast<const BYTE*>(memory);
    // The bytes are inspected before LocalFree, as they may not be read afterwards. With a size of
    // 0 the check holds trivially.
    g_watch.zeroed_before_free =
        g_watch.zeroed_before_free &&
        std::all_of(data, data + g_watch.freed_size, [](BYTE b) { return b == 0; });
    return LocalFree(memory);
}

// The real call, with what it was given and what it returned noted down.
template <auto Real, typename Description>
BOOL WINAPI watched(DATA_BLOB* in, Description description, DATA_BLOB* entropy, PVOID reserved,
                    CRYPTPROTECT_PROMPTSTRUCT* prompt, DWORD flags, DATA_BLOB* out) {
    g_watch.flags = flags;
    g_watch.plain_call = !description && !entropy && !reserved && !prompt;
    const BOOL ok = Real(in, description, entropy, reserved, prompt, flags, out);
    // A failed call hands over no buffer, so there are 0 bytes to inspect.
    g_watch.freed_size = ok ? out->cbData : 0;
    return ok;
}
// The two system calls differ in their description parameter, LPCWSTR going in and LPWSTR* coming
// out, so that type is a template argument and one wrapper serves both.
constexpr auto watched_protect = &watched<&CryptProtectData, LPCWSTR>;
constexpr auto watched_unprotect = &watched<&CryptUnprotectData, LPWSTR*>;

// A service that succeeds with the output set up in `g_watch` (possibly no buffer).
BOOL WINAPI odd_protect(DATA_BLOB*, LPCWSTR, DATA_BLOB*, PVOID, CRYPTPROTECT_PROMPTSTRUCT*, DWORD,
                        DATA_BLOB* out) {
    out->pbData = g_watch.fake_output;
    out->cbData = g_watch.fake_size;
    return TRUE;
}

void round_trip_through_the_entry_points() {
    const std::string account = R"(["admin","s3cret"])";
    auto sealed = protect_credentials(bytes(account));
    check(sealed.has_value() && sealed->view() != account, "protect gives a blob");
    // Everything below needs the blob, so the function ends here without one.
    if (!sealed)
        return;
    auto opened = unprotect_credentials(sealed->bytes());
    check(opened.has_value() && opened->view() == account, "unprotect gives the bytes back");

    std::vector<std::uint8_t> garbled(sealed->bytes().begin(), sealed->bytes().end());
    // XOR with a nonzero value changes the byte whatever it was, and the length stays the same.
    garbled[garbled.size() / 2] ^= 0x5A;
    check(fails_with(unprotect_credentials(garbled), kDpapiUnavailableText),
          "a garbled blob does not open");
    check(fails_with(unprotect_credentials(bytes(account)), kDpapiUnavailableText),
          "plain bytes are no blob");
}

// Tries both ends of the accepted range, 1 to 65536 bytes, and the first size beyond each: 0 and
// 65537.
void sizes() {
    const std::string size_text = "Invalid protected credential size";
    check(fails_with(protect_credentials(std::vector<std::uint8_t>{}), size_text),
          "an empty input is refused");
    check(fails_with(protect_credentials(std::vector<std::uint8_t>(65537, 1)), size_text),
          "65537 bytes are refused");
    check(protect_credentials(std::vector<std::uint8_t>(1, 1)).has_value(),
          "1 byte reaches the service");
    check(protect_credentials(std::vector<std::uint8_t>(65536, 1)).has_value(),
          "65536 bytes reach the service");
}

void service_buffer_is_zeroed_and_released() {
    DpapiProtector watched(DpapiCalls{watched_protect, watched_unprotect, watched_free});
    // Reset before each call, so that the counts and flags belong to that call alone.
    g_watch = {};
    auto sealed = watched.transform(bytes("account"), ProtectionDirection::Protect);
    check(sealed.has_value() && g_watch.frees == 1 && g_watch.zeroed_before_free,
          "protect: the service's buffer is zero when released");
    check(g_watch.flags == CRYPTPROTECT_UI_FORBIDDEN && g_watch.plain_call,
          "protect: no prompt, current user, nothing extra");
    if (!sealed)
        return;
    g_watch = {};
    auto opened = watched.transform(sealed->bytes(), ProtectionDirection::Unprotect);
    check(opened.has_value() && opened->view() == "account" && g_watch.frees == 1 &&
              g_watch.zeroed_before_free,
          "unprotect: the copy is returned and the service's buffer zeroed");
    check(g_watch.flags == CRYPTPROTECT_UI_FORBIDDEN && g_watch.plain_call,
          "unprotect: no prompt, no description asked back");

    g_watch = {};
    // The real call rejects these bytes and hands out no buffer, so a release here would free
    // something never received.
    auto refused = watched.transform(bytes("not a blob"), ProtectionDirection::Unprotect);
    check(fails_with(refused, kDpapiUnavailableText) && g_watch.frees == 0,
          "a failed call releases nothing");
}

void odd_service_answers() {
    DpapiProtector odd(DpapiCalls{odd_protect, CryptUnprotectData, watched_free});
    // The reset leaves `fake_output` null and the size 0, so the service reports success yet gives
    // no buffer.
    g_watch = {};
    check(fails_with(odd.transform(bytes("x"), ProtectionDirection::Protect),
                     kDpapiInvalidBufferText) &&
              g_watch.frees == 0,
          "success without a buffer is an invalid buffer");

    g_watch = {};
    // LMEM_FIXED makes LocalAlloc return a usable pointer. The buffer is real while the reported
    // size is 0, which separates an empty output from a missing one; it must still be released
    // once.
    g_watch.fake_output = static_cast<BYTE*>(LocalAlloc(LMEM_FIXED, 1));
    g_watch.fake_size = 0;
    auto empty = odd.transform(bytes("x"), ProtectionDirection::Protect);
    check(empty.has_value() && empty->empty() && g_watch.frees == 1,
          "an empty output is released and gives an empty buffer");
}

} // namespace

int main() {
    round_trip_through_the_entry_points();
    sizes();
    service_buffer_is_zeroed_and_released();
    odd_service_answers();
    std::printf("%d passed, %d failed\n", g_passed, g_failed);
    // The exit status tells the calling script about failures without it reading the output.
    return g_failed == 0 ? 0 : 1;
}
