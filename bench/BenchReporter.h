#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <iostream>
#include <utility>
#include <vector>

// The display reporter the library's own flags choose (--benchmark_format,
// --benchmark_color, --benchmark_counters_tabular), writing to the stream
// given, with a look at each group of runs for a benchmark's own summary.
// The benchmarks silence std::cout, where the engine logs, so the report
// needs the real output stream handed in. --benchmark_out and the rest are
// the library's business and keep working beside it.
class BenchReporter : public benchmark::BenchmarkReporter {
public:
    using Listener = std::function<void(const std::vector<Run>&)>;

    explicit BenchReporter(std::ostream& out, Listener listener = {})
        : display(*benchmark::CreateDefaultDisplayReporter()), listener(std::move(listener)) {
        for (benchmark::BenchmarkReporter* reporter : {&display, static_cast<benchmark::BenchmarkReporter*>(this)}) {
            reporter->SetOutputStream(&out);
            reporter->SetErrorStream(&std::cerr);
        }
    }

    bool ReportContext(const Context& context) override { return display.ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override {
        if (listener) listener(runs);
        display.ReportRuns(runs);
    }
    void Finalize() override { display.Finalize(); }

    // Where a benchmark's own summary goes: under the console table, or to
    // standard error when the output is JSON or CSV, which it would spoil.
    std::ostream& summary() const {
        return dynamic_cast<const benchmark::ConsoleReporter*>(&display) ? GetOutputStream() : GetErrorStream();
    }

private:
    benchmark::BenchmarkReporter& display;  // owned by the library
    Listener listener;
};
