// Subcommands of ravlet-bench. Each lives in its own source file and registers itself with
// RAVLET_BENCH_COMMAND; main() looks the name up. Every subcommand prints, as its last line,
// "result: name=value ... seconds=S" with the wall time of the measured operation alone, and
// on failure prints the error on standard error and returns non-zero.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

struct benchCommand_S {
    const char* name;
    const char* usage;
    int (*run)(const std::vector<std::string>& args);
};

bool benchRegister(const benchCommand_S& command);

// Wall-clock stopwatch for the measured operation.
class benchTimer_C {
public:
    benchTimer_C() : start_(std::chrono::steady_clock::now()) {}
    double Seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_;
};

#define RAVLET_BENCH_COMMAND(ident, name, usage, fn) \
    static const bool ident##_registered = benchRegister(benchCommand_S{name, usage, fn})

class PrjDB_C;
struct kwnPrjDB_S;
// Opens the existing project in dir as opening a project does; none, with the error on standard
// error under the subcommand's name, when there is no project there or it cannot be opened.
kwnPrjDB_S* benchOpenProject(const char* command, const std::string& dir, PrjDB_C& prj);
void benchReportProjectError(const char* command, const std::string& dir, const PrjDB_C& prj);
