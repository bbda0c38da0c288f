#include "engine/net/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>

extern char** environ;

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
namespace {
// clang-format off
EM_JS(void, OpenInBrowser, (const char* url), { window.open(UTF8ToString(url), '_blank', 'noopener'); });
// clang-format on
}  // namespace
#endif

namespace engine {

bool UrlOpener::IsAllowed(std::string_view url) {
    auto lower = [](std::string_view s) {
        std::string out(s);
        std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
        return out;
    };
    size_t hostStart;
    if (lower(url.substr(0, 8)) == "https://")
        hostStart = 8;
    else if (lower(url.substr(0, 7)) == "http://")
        hostStart = 7;
    else
        return false;
    if (url.size() <= hostStart) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    const char first = url[hostStart];
    return first != '/' && first != '?' && first != '#' && first != '@' && first != ':';
}

bool UrlOpener::Open(std::string_view url) {
    if (!IsAllowed(url)) {
        if (onError) onError("refused to open address: " + std::string(url));
        return false;
    }
    m_opened.emplace_back(url);
    if (m_mode == Mode::Record) return true;

#ifdef __EMSCRIPTEN__
    // In the browser the page opens it, in a new tab that cannot reach back into the game's page.
    OpenInBrowser(std::string(url).c_str());
    return true;
#else
    std::vector<std::string> args = m_command;
    args.emplace_back(url);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        if (onError) onError("could not start " + m_command.front() + " for " + std::string(url));
        return false;
    }
    // The opener hands over to the browser and exits; reap it so it leaves no zombie.
    int status = 0;
    waitpid(pid, &status, 0);
    return true;
#endif
}

}  // namespace engine
