/*
 * Turns the JSON truck list into range-checked records, or into one line of text saying what is
 * wrong with it. Load reads the text and hands it to Parse, which checks the list's shape and then
 * passes each entry through TruckReader and ReadTruck. Those throw a DataFault at the first bad
 * field, and Parse catches it, adds the file and truck, and returns nullopt, so no half-read list
 * gets out. Game keeps one result for the whole run and falls back to built-in trucks when loading
 * fails.
 */
#include "game/scenes/TruckFile.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/platform/AssetFolder.h"
#include "engine/platform/RegularFile.h"
#include "game/scenes/DataFileRead.h"

namespace game::scenes {

namespace {

using nlohmann::json;

// Thrown while one truck is read and caught in Parse. An empty `where` means the entry as a whole
// is wrong, not one field.
struct DataFault {
    std::string where;
    std::string what;
};

// Stream formatting drops trailing zeros, so a limit reads "0.3" where std::to_string would give
// "0.300000".
std::string Format(double d) {
    std::ostringstream out;
    out << d;
    return out.str();
}

// Text over 40 bytes keeps its first 37 plus three dots, so a large nested value can't flood the
// error.
std::string Describe(const json& v) {
    std::string s = v.dump();
    return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

/// Reads the fields of one truck, naming the field in its faults.
class TruckReader {
public:
    // Keeps a reference only, so the JSON node must outlive the reader.
    explicit TruckReader(const json& node) : m_node(node) {
        if (!m_node.is_object()) throw DataFault{"", "expected an object, found " + Describe(m_node)};
    }
    // Checking first turns an absent field into a DataFault; the exception at() throws would get
    // past Parse's catch.
    const json& Need(const char* field) const {
        if (!m_node.contains(field)) throw DataFault{field, "missing"};
        return m_node.at(field);
    }
    float Number(const char* field, double min, double max) const {
        const json& v = Need(field);
        if (!v.is_number()) throw DataFault{field, "expected a number, found " + Describe(v)};
        const double d = v.get<double>();
        // Both limits are inclusive. NaN compares false with either one, so it needs the isfinite
        // test.
        if (!std::isfinite(d) || d < min || d > max)
            throw DataFault{field, Format(d) + " is outside " + Format(min) + " to " + Format(max)};
        return static_cast<float>(d);
    }
    int Integer(const char* field, int min, int max) const {
        const json& v = Need(field);
        if (!v.is_number_integer()) throw DataFault{field, "expected a whole number, found " + Describe(v)};
        // An unsigned value past the int64_t range would turn negative below: 18446744073709551615
        // would read as -1. Comparing it unsigned catches it first; `max` must not be negative.
        const bool tooBig = v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(max);
        if (tooBig || v.get<int64_t>() < min || v.get<int64_t>() > max)
            throw DataFault{field, Describe(v) + " is outside " + std::to_string(min) + " to " + std::to_string(max)};
        return static_cast<int>(v.get<int64_t>());
    }
    std::string Text(const char* field) const {
        const json& v = Need(field);
        if (!v.is_string()) throw DataFault{field, "expected a text, found " + Describe(v)};
        std::string s = v.get<std::string>();
        // size() counts bytes, so an accented letter in UTF-8 uses up more than one of the 40.
        if (s.empty() || s.size() > 40) throw DataFault{field, "must be 1 to 40 characters"};
        return s;
    }

private:
    const json& m_node;
};

// Every field is required, so the struct's defaults never fill a gap. The lower limits on
// maxEngineRPM and mass also keep the divisions in Torque, PowerPerTonne and Deceleration away
// from zero.
TruckFile::Truck ReadTruck(const TruckReader& r) {
    TruckFile::Truck t;
    t.name = r.Text("name");
    t.price = r.Integer("price", 0, TruckFile::kMaxPrice);
    t.powerKw = r.Number("powerKw", 20, 3000);
    t.maxEngineRPM = r.Number("maxEngineRPM", 1000, 12000);
    t.startUpTime = r.Number("startUpTime", 0, 5);
    t.topSpeed = r.Number("topSpeed", 20, 250);
    t.mass = r.Number("mass", 1000, 60000);
    t.grip = r.Number("grip", 0.3, 5);
    t.brakeForce = r.Number("brakeForce", 1000, 1000000);
    t.tank = r.Number("tank", 20, 1000);
    t.load = r.Number("load", 0, 100);
    return t;
}

// Sets names and prices only; the tuning is Truck's defaults. Both arrays need kTruckCount
// entries, and the first price stays 0 as Parse demands of a file.
TruckFile Fallback() {
    TruckFile file;
    const char* names[] = {"Hauler", "Ridgeback", "Titan", "Longhorn"};
    const int prices[] = {0, 1500, 6000, 15000};
    for (int i = 0; i < TruckFile::kTruckCount; ++i) {
        TruckFile::Truck t;
        t.name = names[i];
        t.price = prices[i];
        file.trucks.push_back(t);
    }
    return file;
}

}  // namespace

// Power divided by angular speed in radians per second: 270 kW at 6000 rpm is 270000 / 628.3,
// about 430 N·m.
float TruckFile::Truck::Torque() const {
    return powerKw * 1000.0f / (maxEngineRPM * 2.0f * 3.14159265f / 60.0f);
}

std::filesystem::path TruckFile::DefaultPath() {
    return engine::AssetFolder::Resolve("levels/trucks.json");
}

std::optional<TruckFile> TruckFile::Load(const std::filesystem::path& file, std::string& error) {
    std::string text;
    if (!ReadDataFile(file, kMaxFileBytes, text, error)) return std::nullopt;
    return Parse(text, file.filename().string(), error);
}

std::optional<TruckFile> TruckFile::Parse(const std::string& text, const std::string& fileName, std::string& error) {
    // With exceptions turned off, bad syntax comes back as a discarded value.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = fileName + ": not valid JSON";
        return std::nullopt;
    }
    if (!doc.is_object() || !doc.contains("trucks") || !doc.at("trucks").is_array()) {
        error = fileName + ": trucks: expected a list of trucks";
        return std::nullopt;
    }
    const json& list = doc.at("trucks");
    if (list.size() != static_cast<size_t>(kTruckCount)) {
        error = fileName + ": trucks: expected " + std::to_string(kTruckCount) + " trucks, found " +
                std::to_string(list.size());
        return std::nullopt;
    }
    TruckFile out;
    std::set<std::string> names;
    for (size_t i = 0; i < list.size(); ++i) {
        // The truck's name, once it is known, says which one a fault is in.
        std::string who = "truck " + std::to_string(i);
        // Runs before the entry is validated, hence the type checks; without a usable name the
        // index alone identifies the truck.
        if (list[i].is_object() && list[i].contains("name") && list[i].at("name").is_string())
            who += " (\"" + list[i].at("name").get<std::string>() + "\")";
        try {
            Truck t = ReadTruck(TruckReader(list[i]));
            if (!names.insert(t.name).second) throw DataFault{"name", "\"" + t.name + "\" names two trucks"};
            out.trucks.push_back(std::move(t));
        } catch (const DataFault& fault) {
            error = fileName + ": " + who + ": " + (fault.where.empty() ? "" : fault.where + ": ") + fault.what;
            return std::nullopt;
        }
    }
    if (out.trucks.front().price != 0) {
        error = fileName + ": truck 0 (\"" + out.trucks.front().name + "\"): price: the first truck is owned from the start, so it costs 0";
        return std::nullopt;
    }
    return out;
}

// The static is initialised once, on the first call, so later edits to the file don't show until a
// restart.
const TruckFile& TruckFile::Game() {
    static const TruckFile file = [] {
        std::string error;
        std::optional<TruckFile> loaded = Load(DefaultPath(), error);
        return loaded ? std::move(*loaded) : Fallback();
    }();
    return file;
}

// Reads the file afresh on each call, so its answer describes the file now, not necessarily what
// Game loaded earlier.
std::string TruckFileProblem() {
    std::string error;
    if (TruckFile::Load(TruckFile::DefaultPath(), error)) return {};
    return error;
}

}  // namespace game::scenes
