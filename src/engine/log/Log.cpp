/*
 * Turns each message into one line and hands it to up to three kinds of output: the echo, an open
 * log file and the registered sinks. The level helpers and Exception all end in Write, which reads
 * the one LogState that the setters change. LogCapture is a sink tied to an object's lifetime: it
 * registers on construction, gathers lines and unregisters on destruction.
 */
#include "engine/log/Log.h"

#include <cstdio>
#include <map>

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace eng {
namespace {

struct LogState {
    bool echo = true;
    std::FILE* file = nullptr;
    std::filesystem::path filePath;
    int nextSinkId = 1;
    std::map<int, Log::Sink> sinks;
    ~LogState() {
        if (file) std::fclose(file);
    }
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "WARN ";
        case LogLevel::Error:
            return "ERROR ";
        default:
            return "";
    }
}

// A message never spans lines: embedded line breaks would split one message into several log lines.
std::string OneLine(std::string_view message) {
    // Each break character becomes one space, so "a\r\nb" is logged with two spaces between a and
    // b.
    std::string line(message);
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return line;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::string line = Prefix(level) + OneLine(message);
#ifdef __ANDROID__
    // An app's standard error goes nowhere: the echo is the system log, where `adb logcat` shows it.
    if (s.echo) __android_log_write(ANDROID_LOG_INFO, "gaprush", line.c_str());
#else
    if (s.echo) std::fprintf(stderr, "%s\n", line.c_str());
#endif
    if (s.file) {
        std::fprintf(s.file, "%s\n", line.c_str());
        // Flushed line by line, so lines already written are not lost in the stdio buffer if the
        // program dies.
        std::fflush(s.file);
    }
    if (!s.sinks.empty()) {
        // Calling from the copy also means that a sink removed by an earlier one still gets this
        // line, and one added meanwhile starts with the next.
        auto sinks = s.sinks;  // a sink may remove itself while being called
        for (auto& [id, sink] : sinks) sink(level, line);
    }
}

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::Exception(std::string_view context, const std::exception& e) {
    std::string line(context);
    line += ": ";
    line += e.what();
    Write(LogLevel::Error, line);
}

void Log::SetFile(const std::filesystem::path& file) {
    LogState& s = State();
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    // Remembered even if opening fails, so ReopenFile can try the same path again.
    s.filePath = file;
    if (file.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    s.file = std::fopen(file.c_str(), "a");
    // With s.file null here, this warning reaches just the echo and the sinks.
    if (!s.file) Write(LogLevel::Warning, "cannot open log file " + file.string());
}

void Log::ReopenFile() {
    // The temporary copy keeps SetFile's argument separate from the filePath it assigns.
    SetFile(std::filesystem::path(State().filePath));
}

void Log::SetEcho(bool toStderr) {
    State().echo = toStderr;
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    int id = s.nextSinkId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    State().sinks.erase(id);
}

// The sink holds this object's address, so a capture must not be copied and must unregister before
// it goes.
LogCapture::LogCapture()
    : id_(Log::AddSink([this](LogLevel, std::string_view line) { lines_.emplace_back(line); })) {}

LogCapture::~LogCapture() {
    Log::RemoveSink(id_);
}

bool LogCapture::Contains(std::string_view fragment) const {
    return IndexOf(fragment) >= 0;
}

int LogCapture::IndexOf(std::string_view fragment) const {
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].find(fragment) != std::string::npos) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace eng
