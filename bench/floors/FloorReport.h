#pragma once

// A benchmark main that prints, after the usual table, each project figure beside its floor and
// their ratio, from the same run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace floors {

/// A project benchmark and the floor it is judged against, by benchmark name (as printed), and the
/// counter to compare ("" for the real time per iteration).
struct Pairing {
    std::string project;
    std::string floor;
    std::string counter;
};

class FloorReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // With --benchmark_repetitions the median of the repetitions stands for the benchmark.
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median) continue;
            Figures& f = m_figures[run.run_name.str()];
            if (f.median && !median) continue;
            f.median = median;
            f.realTime = run.GetAdjustedRealTime();
            for (const auto& [name, counter] : run.counters) f.counters[name] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios(const std::vector<Pairing>& pairings) const {
        std::printf("\n%-44s %14s %14s %8s\n", "project / floor", "project", "floor", "ratio");
        for (const Pairing& p : pairings) {
            const double a = Value(p.project, p.counter);
            const double b = Value(p.floor, p.counter);
            if (a <= 0 || b <= 0) continue;
            const std::string label = p.project + " / " + p.floor + (p.counter.empty() ? "" : " [" + p.counter + "]");
            std::printf("%-44s %14.4g %14.4g %8.2f\n", label.c_str(), a, b, a / b);
        }
    }

private:
    struct Figures {
        bool median = false;
        double realTime = 0;
        std::map<std::string, double> counters;
    };
    double Value(const std::string& name, const std::string& counter) const {
        auto it = m_figures.find(name);
        if (it == m_figures.end()) return 0;
        if (counter.empty()) return it->second.realTime;
        auto c = it->second.counters.find(counter);
        return c == it->second.counters.end() ? 0 : c->second;
    }
    std::map<std::string, Figures> m_figures;
};

inline int RunWithFloors(int argc, char** argv, const std::vector<Pairing>& pairings) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FloorReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios(pairings);
    benchmark::Shutdown();
    return 0;
}

}  // namespace floors
