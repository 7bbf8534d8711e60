#pragma once

namespace engine {

// Facts about the running application.
class AppInfo {
public:
    // The version string, e.g. "0.1.0".
    static const char* Version();
    // True only inside a development editor; this game has none, so always false.
    static bool IsEditor() { return false; }
};

}  // namespace engine
