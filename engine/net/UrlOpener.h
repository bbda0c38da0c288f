#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Opens web addresses with the system. Only well-formed http and https addresses are accepted; the
/// opener is started with an argument list, never through a shell, so an address cannot become a
/// command. Headless runs only record what would have been opened. Main thread only.
class UrlOpener {
public:
    enum class Mode { Record, System };

    /// True when `url` is an http or https address with a host and no spaces or control characters.
    static bool IsAllowed(std::string_view url);
    /// Opens (or records) `url`; false, with nothing started, when the address is refused or the
    /// opener could not be started.
    bool Open(std::string_view url);

    void SetMode(Mode mode) { m_mode = mode; }
    /// The opener program and its leading arguments (default: xdg-open).
    void SetCommand(std::vector<std::string> command) { m_command = std::move(command); }
    const std::vector<std::string>& opened() const { return m_opened; }
    /// Receives a line for every refused or failed address.
    std::function<void(std::string_view)> onError;

private:
    Mode m_mode = Mode::Record;
    std::vector<std::string> m_command{"xdg-open"};
    std::vector<std::string> m_opened;
};

}  // namespace engine
