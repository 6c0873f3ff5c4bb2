// The engine log: one line per message, to standard error (on Android the system log) and to
// <data>/log.txt.
// Messages are written exactly as given (callers quote the game's own texts); warnings and errors get a
// short level prefix. Tests attach a capture to read what was logged.
#pragma once

#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

class Log {
  public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    // An exception caught at a boundary that swallows it: "<context>: <what>".
    static void Exception(std::string_view context, const std::exception& e);
    static void Write(LogLevel level, std::string_view message);

    // Appends to this file from now on (the folder is created); an empty path stops file output.
    static void SetFile(const std::filesystem::path& file);
    // Opens the current log file again (after its folder was emptied, say).
    static void ReopenFile();
    static void SetEcho(bool toStderr);

    using Sink = std::function<void(LogLevel, std::string_view)>;
    // Extra listeners (tests); returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Collects every line logged while it lives (tests).
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    // Index of the first line containing fragment, or -1.
    int IndexOf(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

  private:
    int id_;
    std::vector<std::string> lines_;
};

}  // namespace eng
