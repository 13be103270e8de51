// The analytics sink standing in for the phone platform's analytics service: each custom event
// (a name and text parameters) is appended as one JSON line to a file in the data folder, and
// kept in memory so the scenario runner can show the events of a run. Each world has its own sink.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace cw {

struct AnalyticsEvent {
    std::string name;
    std::map<std::string, std::string> parameters;
    double time = 0.0;  // real seconds since start
};

class AnalyticsService {
public:
    // Events go to `file` (created with its folders); an empty path keeps them in memory only.
    static void Open(const std::filesystem::path& file);
    static void Close();
    static void CustomEvent(const std::string& name, const std::map<std::string, std::string>& parameters);
    static std::vector<AnalyticsEvent> Events();
    static void ClearEvents();
};

}  // namespace cw
