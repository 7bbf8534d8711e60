#pragma once

// Counts heap allocations in a benchmark program, so a benchmark can show that a warm frame
// allocates nothing. Include it in exactly one file of a program: it replaces the global
// operator new and delete.
//
// To find what still allocates, run the program with EIGHTLANES_ALLOC_SITES=N: between
// TraceSites and ReportSites every allocation's call chain is recorded, and ReportSites prints
// the N most frequent sites, each with its count per frame, the area of our code that owns it
// (the innermost engine/ or game/ frame) and the chain of our frames that led there.

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

namespace bench_support {

inline std::atomic<long> allocationCount{0};

// Heap allocations since the program started.
inline long Allocations() {
    return allocationCount.load(std::memory_order_relaxed);
}

namespace sites {

constexpr int kMaxDepth = 40;
constexpr int kSkippedFrames = 2;  // Record and operator new itself
constexpr size_t kTableSize = 1 << 14;

struct Site {
    uint64_t hash = 0;
    long count = 0;
    long bytes = 0;
    int depth = 0;
    void* frames[kMaxDepth];
};

// Fixed storage: recording must not allocate, or it would count and trace itself.
inline Site table[kTableSize];
inline std::atomic<bool> armed{false};
inline long dropped = 0;
inline thread_local bool inside = false;

inline void Record(std::size_t size) {
    if (inside) {
        return;
    }
    inside = true;
    void* frames[kMaxDepth + kSkippedFrames];
    const int n = backtrace(frames, kMaxDepth + kSkippedFrames) - kSkippedFrames;
    uint64_t hash = 1469598103934665603ull;
    for (int i = 0; i < n; ++i) {
        hash = (hash ^ reinterpret_cast<uintptr_t>(frames[i + kSkippedFrames])) * 1099511628211ull;
    }
    hash |= 1;  // 0 marks a free place
    for (size_t probe = 0; probe < kTableSize; ++probe) {
        Site& site = table[(hash + probe) & (kTableSize - 1)];
        if (site.hash == 0) {
            site.hash = hash;
            site.depth = std::max(n, 0);
            std::memcpy(site.frames, frames + kSkippedFrames, sizeof(void*) * site.depth);
        }
        if (site.hash == hash) {
            ++site.count;
            site.bytes += static_cast<long>(size);
            inside = false;
            return;
        }
    }
    ++dropped;
    inside = false;
}

// One source place of a frame: its function and file:line, innermost inlined place first.
struct Place {
    std::string function;
    std::string file;
    int line = 0;
};

inline std::string Shorten(const std::string& function) {
    // Argument lists and templates make the table unreadable; the name says enough.
    std::string out;
    int depth = 0;
    for (char c : function) {
        if (c == '(' || c == '<') {
            if (depth++ == 0) {
                out += c == '(' ? "()" : "<>";
            }
        } else if (c == ')' || c == '>') {
            --depth;
        } else if (depth == 0) {
            out += c;
        }
    }
    return out;
}

// Runs addr2line once per loaded file for every distinct return address, inlined places too.
inline std::map<void*, std::vector<Place>> Symbolize(const std::vector<void*>& addresses) {
    std::map<std::string, std::vector<std::pair<void*, uintptr_t>>> byFile;
    for (void* address : addresses) {
        Dl_info info{};
        if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) {
            continue;
        }
        // A return address points after the call: one byte back lies inside it.
        const uintptr_t offset =
            reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(info.dli_fbase) - 1;
        byFile[info.dli_fname].emplace_back(address, offset);
    }
    std::map<void*, std::vector<Place>> places;
    for (const auto& [file, entries] : byFile) {
        std::string command = "addr2line -a -C -f -i -e '" + file + "'";
        for (const auto& entry : entries) {
            char hex[32];
            std::snprintf(hex, sizeof hex, " 0x%zx", static_cast<size_t>(entry.second));
            command += hex;
        }
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) {
            continue;
        }
        char line[4096];
        size_t index = 0;
        std::vector<Place>* current = nullptr;
        std::string function;
        bool wantFunction = true;
        while (std::fgets(line, sizeof line, pipe) != nullptr) {
            std::string text(line);
            if (!text.empty() && text.back() == '\n') {
                text.pop_back();
            }
            if (text.rfind("0x", 0) == 0 && index < entries.size()) {
                current = &places[entries[index++].first];
                wantFunction = true;
                continue;
            }
            if (current == nullptr) {
                continue;
            }
            if (wantFunction) {
                function = text;
            } else {
                Place place{Shorten(function), text, 0};
                if (const size_t colon = text.rfind(':'); colon != std::string::npos) {
                    place.file = text.substr(0, colon);
                    place.line = std::atoi(text.c_str() + colon + 1);
                }
                current->push_back(place);
            }
            wantFunction = !wantFunction;
        }
        pclose(pipe);
    }
    return places;
}

// "engine/anim", "game/effects", ... for a file of ours; empty for anything else.
inline std::string AreaOf(const std::string& file) {
    for (const char* root : {"/engine/", "/game/", "/bench/"}) {
        const size_t at = file.rfind(root);
        if (at == std::string::npos) {
            continue;
        }
        const size_t start = at + 1;
        const size_t slash = file.find('/', start + std::strlen(root) - 1);
        return slash == std::string::npos ? file.substr(start) : file.substr(start, slash - start);
    }
    return {};
}

inline std::string BaseName(const std::string& file) {
    const size_t slash = file.rfind('/');
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

inline int RequestedSites() {
    const char* value = std::getenv("EIGHTLANES_ALLOC_SITES");
    if (value == nullptr || *value == '\0') {
        return 0;
    }
    char* end = nullptr;
    const long n = std::strtol(value, &end, 10);
    if (*end != '\0' || n < 0) {
        std::fprintf(stderr, "EIGHTLANES_ALLOC_SITES: \"%s\" is not a count of sites\n", value);
        std::exit(2);
    }
    return static_cast<int>(n);
}

}  // namespace sites

// Starts recording allocation sites, when EIGHTLANES_ALLOC_SITES asks for them.
inline void TraceSites() {
    if (sites::RequestedSites() == 0) {
        return;
    }
    void* warm[4];
    backtrace(warm, 4);  // the first call loads the unwinder, which allocates
    for (sites::Site& site : sites::table) {
        site = sites::Site{};
    }
    sites::dropped = 0;
    sites::armed.store(true, std::memory_order_relaxed);
}

// Stops recording and prints the sites seen over `frames` frames, most frequent first.
inline void ReportSites(const char* label, long frames) {
    const int wanted = sites::RequestedSites();
    if (wanted == 0) {
        return;
    }
    sites::armed.store(false, std::memory_order_relaxed);
    std::vector<const sites::Site*> seen;
    std::vector<void*> addresses;
    for (const sites::Site& site : sites::table) {
        if (site.hash != 0) {
            seen.push_back(&site);
            addresses.insert(addresses.end(), site.frames, site.frames + site.depth);
        }
    }
    std::sort(addresses.begin(), addresses.end());
    addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
    const auto places = sites::Symbolize(addresses);

    // Chains that differ only outside our code (or deeper than shown) are one site.
    struct Row {
        std::string area;
        std::string chain;
        std::string via;  // the innermost game function on the way, when the site is not one
        long count = 0;
        long bytes = 0;
    };
    constexpr int kChainDepth = 6;
    std::map<std::string, Row> rows;
    std::map<std::string, long> byArea;
    long total = 0;
    for (const sites::Site* site : seen) {
        Row row;
        int shown = 0;
        std::string last;
        for (int i = 0; i < site->depth; ++i) {
            auto found = places.find(site->frames[i]);
            if (found == places.end()) {
                continue;
            }
            for (const sites::Place& place : found->second) {
                const std::string area = sites::AreaOf(place.file);
                if (area.empty() || area.rfind("bench", 0) == 0 || place.function == last) {
                    continue;
                }
                if (row.via.empty() && area.rfind("game", 0) == 0) {
                    row.via = place.function;
                }
                if (shown == kChainDepth) {
                    continue;
                }
                // The innermost frame of ours says where; its callers, by name, say why.
                std::string step = place.function;
                if (row.area.empty()) {
                    row.area = area;
                    step += " (" + sites::BaseName(place.file) + ")";
                }
                row.chain += (shown == 0 ? "" : " < ") + step;
                last = place.function;
                ++shown;
            }
        }
        if (row.area.empty()) {
            row.area = "(outside our code)";
        }
        Row& merged = rows[row.area + "|" + row.chain];
        merged.area = row.area;
        merged.chain = row.chain;
        merged.count += site->count;
        merged.bytes += site->bytes;
        byArea[row.area + (row.via.empty() ? "" : " via " + row.via)] += site->count;
        total += site->count;
    }
    std::vector<Row> sorted;
    for (auto& [key, row] : rows) {
        sorted.push_back(row);
    }
    std::sort(sorted.begin(), sorted.end(),
              [](const Row& a, const Row& b) { return a.count > b.count; });
    const double perFrame = frames > 0 ? static_cast<double>(frames) : 1.0;
    std::fprintf(stderr, "\n== allocation sites: %s, %ld frames, %.2f allocations per frame%s\n",
                 label, frames, static_cast<double>(total) / perFrame,
                 sites::dropped > 0 ? " (some not recorded: table full)" : "");
    int printed = 0;
    for (const Row& row : sorted) {
        if (printed++ == wanted) {
            break;
        }
        std::fprintf(stderr, "%8.2f/frame %7.0f B/frame  %-16s %s\n",
                     static_cast<double>(row.count) / perFrame,
                     static_cast<double>(row.bytes) / perFrame, row.area.c_str(),
                     row.chain.c_str());
    }
    std::vector<std::pair<long, std::string>> areas;
    for (const auto& [area, count] : byArea) {
        areas.emplace_back(count, area);
    }
    std::sort(areas.rbegin(), areas.rend());
    std::fprintf(stderr, "-- by area of the site and the game function that asked:\n");
    for (const auto& [count, area] : areas) {
        std::fprintf(stderr, "%8.2f/frame %s\n", static_cast<double>(count) / perFrame,
                     area.c_str());
    }
}

}  // namespace bench_support

inline void CountAllocation(std::size_t size) {
    bench_support::allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (bench_support::sites::armed.load(std::memory_order_relaxed)) {
        bench_support::sites::Record(size);
    }
}

void* operator new(std::size_t size) {
    CountAllocation(size);
    if (void* p = std::malloc(size > 0 ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}

void* operator new(std::size_t size, std::align_val_t alignment) {
    CountAllocation(size);
    const std::size_t align = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (std::max<std::size_t>(size, 1) + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, rounded)) {
        return p;
    }
    throw std::bad_alloc();
}

// The counting operator new allocates with malloc, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
