/*
 * Reads the career data from JSON text and checks it while building a CareerFile, so that a caller
 * gets either a complete result or an error text. Parse first builds the document, then walks it
 * with Reader objects that carry the path of the field they stand on. Roads are read before the
 * rest because stations, spawn points and checkpoints are tested against the finished road graph.
 * The first fault is thrown as a DataFault and ends the walk; Parse catches it and adds the file
 * name and, inside a level, the level's number and name.
 */
#include "game/scenes/CareerFile.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/platform/AssetFolder.h"
#include "engine/platform/RegularFile.h"
#include "game/scenes/DataFileRead.h"
#include "game/core/BoundedJson.h"

namespace game::scenes {

namespace {

using nlohmann::json;

/// A fault in the file, thrown inside the reader and turned into the error text by Parse.
struct DataFault {
    // The path of the faulty field; it is empty for a fault in the top object itself, and Parse
    // then leaves it out of the message.
    std::string where;
    std::string what;
};

/// Reads fields of one JSON object, naming them by their path ("checkpoints[1].task") in faults.
class Reader {
public:
    Reader(const json& node, std::string path) : m_node(node), m_path(std::move(path)) {
        if (!m_node.is_object()) Fail("", "expected an object");
    }

    [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
        throw DataFault{Join(field), what};
    }
    // Path "checkpoints[1]" with field "task" gives "checkpoints[1].task"; with an empty path the
    // field stands alone, and with an empty field the path does.
    std::string Join(const std::string& field) const {
        if (field.empty()) return m_path;
        return m_path.empty() ? field : m_path + "." + field;
    }
    bool Has(const std::string& field) const { return m_node.contains(field); }
    const json& Need(const std::string& field) const {
        // Tested before at(), whose own exception would reach Parse without the path of the field.
        if (!m_node.contains(field)) Fail(field, "missing");
        return m_node.at(field);
    }
    double Number(const std::string& field, double min, double max) const {
        const json& v = Need(field);
        if (!v.is_number()) Fail(field, "expected a number, found " + Describe(v));
        const double d = v.get<double>();
        // The finite test is needed because a NaN would pass both range comparisons.
        if (!std::isfinite(d) || d < min || d > max)
            Fail(field, Format(d) + " is outside " + Format(min) + " to " + Format(max));
        return d;
    }
    int Integer(const std::string& field, int min, int max) const {
        const json& v = Need(field);
        if (!v.is_number_integer()) Fail(field, "expected a whole number, found " + Describe(v));
        // Tested as unsigned first, because a value above the int64_t range would wrap in the
        // conversion below: 18446744073709551615 would become -1 and the message would name the
        // wrong number. The cast needs a max that is not negative.
        if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(max))
            Fail(field, std::to_string(v.get<uint64_t>()) + " is outside " + std::to_string(min) + " to " +
                            std::to_string(max));
        const auto i = v.get<int64_t>();
        if (i < min || i > max)
            Fail(field,
                 std::to_string(i) + " is outside " + std::to_string(min) + " to " + std::to_string(max));
        return static_cast<int>(i);
    }
    std::string Text(const std::string& field, bool allowEmpty = false) const {
        const json& v = Need(field);
        if (!v.is_string()) Fail(field, "expected a text, found " + Describe(v));
        std::string s = v.get<std::string>();
        if (!allowEmpty && s.empty()) Fail(field, "must not be empty");
        return s;
    }
    // The two numbers are x and z, and the height is left at 0: [10, -5] becomes (10, 0, -5).
    // RoadPoint puts a height in afterwards.
    glm::vec3 Ground(const std::string& field) const {
        const json& v = Need(field);
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            Fail(field, "expected [x, z], found " + Describe(v));
        const double x = v[0].get<double>();
        const double z = v[1].get<double>();
        if (!std::isfinite(x) || !std::isfinite(z) || std::abs(x) > kWorldHalfSize ||
            std::abs(z) > kWorldHalfSize)
            Fail(field, "lies outside the map (" + Format(kWorldHalfSize) + " m from its centre)");
        return {static_cast<float>(x), 0.0f, static_cast<float>(z)};
    }
    const json& Array(const std::string& field, bool allowEmpty) const {
        const json& v = Need(field);
        if (!v.is_array()) Fail(field, "expected a list, found " + Describe(v));
        if (!allowEmpty && v.empty()) Fail(field, "must not be empty");
        return v;
    }
    Reader Object(const std::string& field) const { return Reader(Need(field), Join(field)); }
    Reader Element(const std::string& field, size_t i) const {
        // The index is not checked here, so i must be below the size of the list; the callers loop
        // over the list that Array returned for the same field.
        return Reader(m_node.at(field)[i], Join(field) + "[" + std::to_string(i) + "]");
    }

    static constexpr double kWorldHalfSize = CareerFile::kMapHalfSize;

private:
    static std::string Format(double d) {
        std::ostringstream out;
        out << d;
        return out.str();
    }
    static std::string Describe(const json& v) {
        std::string s = v.dump();
        return s.size() > 40 ? s.substr(0, 37) + "..." : s;
    }
    // A reference into the document, not a copy, so the document must outlive the reader and the
    // readers made from it by Object and Element.
    const json& m_node;
    std::string m_path;
};

CareerFile::Place ReadPlace(const Reader& r) {
    return CareerFile::Place{r.Ground("at"), static_cast<float>(r.Number("yaw", -360, 360))};
}

CareerFile::Checkpoint ReadCheckpoint(const Reader& r) {
    CareerFile::Checkpoint c;
    const std::string task = r.Text("task");
    if (task == "Pickup")
        c.task = TaskType::Pickup;
    else if (task == "Drop")
        c.task = TaskType::Drop;
    else
        r.Fail("task", "expected \"Pickup\" or \"Drop\", found \"" + task + "\"");
    // Cargo is required for a pickup alone; on a drop a "cargo" key is not looked at and the field
    // keeps its default.
    if (c.task == TaskType::Pickup) {
        static const std::map<std::string, PickupType> kCargo = {
            {"Wood", PickupType::Wood},           {"Pipes", PickupType::Pipes},
            {"Barrels", PickupType::Barrels},     {"Rocks", PickupType::Rocks},
            {"Haystacks", PickupType::Haystacks}, {"Cows", PickupType::Cows}};
        const std::string cargo = r.Text("cargo");
        auto it = kCargo.find(cargo);
        if (it == kCargo.end())
            r.Fail("cargo", "\"" + cargo + "\" is not one of Wood, Pipes, Barrels, Rocks, Haystacks, Cows");
        c.cargo = it->second;
    }
    // The default applies only when the key is absent: a "place" that is present but empty is
    // still a fault, because Text refuses it.
    c.place = r.Has("place") ? r.Text("place") : std::string("Zone");
    c.at = r.Ground("at");
    c.leave = ReadPlace(r.Object("leave"));
    if (r.Has("header")) c.header = r.Text("header");
    c.message = r.Text("message");
    return c;
}

CareerFile::Level ReadLevel(const Reader& r) {
    CareerFile::Level l;
    l.name = r.Text("name");
    l.spawn = ReadPlace(r.Object("spawn"));
    l.fuelConsumptionRate =
        static_cast<float>(r.Number("fuelConsumptionRate", 0.0, CareerFile::kMaxFuelConsumptionRate));
    l.waitToComplete = static_cast<float>(r.Number("waitToComplete", 0.0, 60.0));
    l.completeReward = r.Integer("completeReward", 0, CareerFile::kMaxReward);
    l.timeReward = r.Integer("timeReward", 0, CareerFile::kMaxReward);
    if (r.Has("par")) l.par = static_cast<float>(r.Number("par", 1.0, 7200.0));
    const json& list = r.Array("checkpoints", false);
    for (size_t i = 0; i < list.size(); ++i)
        l.checkpoints.push_back(ReadCheckpoint(r.Element("checkpoints", i)));
    return l;
}

std::string Metres(double d) {
    std::ostringstream out;
    out.precision(3);
    out << d << " m";
    return out.str();
}

/// A road point: [x, z] on the ground or [x, z, height].
glm::vec3 RoadPoint(const Reader& r, const std::string& name, const json& value) {
    if (value.is_array() && value.size() == 3) {
        const json ground = json::array({value[0], value[1]});
        // Ground accepts exactly two values, so x and z are wrapped in a small object under the
        // node's name. That reuses its map limits and keeps the node's path in the fault; the
        // third value then replaces the 0 in y.
        const json one = json::object({{name, ground}});
        glm::vec3 at = Reader(one, r.Join("")).Ground(name);
        if (!value[2].is_number()) r.Fail(name, "the height (its third value) must be a number of metres");
        const double h = value[2].get<double>();
        if (!std::isfinite(h) || h < 0 || h > CareerFile::kMaxRoadHeight)
            r.Fail(name, "height " + Metres(h) + " is outside 0 to " + Metres(CareerFile::kMaxRoadHeight));
        at.y = static_cast<float>(h);
        return at;
    }
    if (!value.is_array() || value.size() != 2) r.Fail(name, "expected [x, z] or [x, z, height]");
    return r.Ground(name);
}

std::shared_ptr<const kits::RoadGraph> ReadRoads(const Reader& r, std::vector<std::size_t>& rivers) {
    auto graph = std::make_shared<kits::RoadGraph>();
    const json& nodes = r.Need("nodes");
    if (!nodes.is_object() || nodes.empty()) r.Fail("nodes", "expected an object of named points [x, z]");
    std::map<std::string, kits::RoadGraph::NodeId> ids;
    const Reader nodeReader(nodes, r.Join("nodes"));
    // The library's default object type iterates its keys in sorted order, so nodes are added by
    // name and not in the order of the file.
    for (const auto& [name, value] : nodes.items()) ids[name] = graph->AddNode(RoadPoint(nodeReader, name, value));
    const json& edges = r.Array("edges", false);
    for (size_t i = 0; i < edges.size(); ++i) {
        const std::string where = "edges[" + std::to_string(i) + "]";
        const json& e = edges[i];
        if (!e.is_array() || (e.size() != 2 && e.size() != 3) || !e[0].is_string() || !e[1].is_string() ||
            (e.size() == 3 && !e[2].is_string()))
            r.Fail(where, "expected [\"node\", \"node\"], or with \"bridge\" or \"river\" third");
        // Both names are checked before ids is indexed below, because operator[] would insert a
        // default id for an unknown name and join the road to the wrong node.
        for (size_t k = 0; k < 2; ++k)
            if (!ids.count(e[k].get<std::string>()))
                r.Fail(where, "unknown node \"" + e[k].get<std::string>() + "\"");
        const std::string kind = e.size() == 3 ? e[2].get<std::string>() : std::string();
        if (!kind.empty() && kind != "bridge" && kind != "river")
            r.Fail(where, "expected \"bridge\" or \"river\" third, found \"" + kind + "\"");
        const std::string from = e[0].get<std::string>(), to = e[1].get<std::string>();
        // The last argument is true for "bridge" and for "river", so the graph marks both as
        // bridges; rivers tells them apart.
        if (!graph->AddRoad(ids[from], ids[to], !kind.empty()))
            r.Fail(where, "a road must join two different nodes");
        // Relies on AddRoad appending, which makes the new road the last edge.
        const std::size_t edge = graph->edges().size() - 1;
        const float ha = graph->node(ids[from]).y, hb = graph->node(ids[to]).y;
        const float run = graph->edges()[edge].length;
        // The small margin lets a road that sits exactly on the limit pass despite rounding.
        if (graph->SteepestGrade(edge) > CareerFile::kMaxGrade + 1e-6) {
            // The slope is steepest at the middle, taken here as 1.5 times the average climb. With
            // a limit of 0.1, for example, a climb of 4 m needs 1.5 * 4 / 0.1 = 60 m of road.
            const double need = 1.5 * std::abs(hb - ha) / CareerFile::kMaxGrade;
            r.Fail(where, "climbs " + Metres(std::abs(hb - ha)) + " in " + Metres(run) + " from \"" + from +
                              "\" to \"" + to + "\": steeper than " +
                              std::to_string(static_cast<int>(CareerFile::kMaxGrade * 100 + 0.5)) +
                              " % at its middle (it needs " + Metres(std::ceil(need)) + " or a smaller climb)");
        }
        if (!kind.empty()) {
            // The exact comparison works because both heights come straight from the file: equal
            // numbers there convert to equal floats.
            if (ha != hb) r.Fail(where, "a bridge's deck is level: its ends stand at " + Metres(ha) + " and " + Metres(hb));
            if (ha < CareerFile::kMinBridgeHeight)
                r.Fail(where, "a bridge stands at least " + Metres(CareerFile::kMinBridgeHeight) +
                                  " over the ground, this one " + Metres(ha));
            if (run > CareerFile::kMaxBridgeSpan)
                r.Fail(where, "a bridge spans at most " + Metres(CareerFile::kMaxBridgeSpan) + ", this one " + Metres(run));
            // Stores the index into the graph's edges, so the list holds good only while the order
            // of the edges stays as built here.
            if (kind == "river") rivers.push_back(edge);
        }
    }
    return graph;
}

/// Zones, spawn points and stations stand on level ground: a place on a road's slope or a bridge
/// would leave its truck and its zone tilted or in the air.
void CheckLevelGround(const kits::RoadGraph& roads, const glm::vec3& at, const std::string& what) {
    const kits::RoadGraph::RoadPoint p = roads.Nearest(at);
    // An edge index past the end is treated as no road found. A place farther from the nearest
    // road than the reach passes, whatever that road's height.
    if (p.edge >= roads.edges().size() || p.distance > CareerFile::kLevelGroundReach) return;
    // Up to 5 cm counts as ground. The bridge flag is tested as well, so a place by a bridge is
    // refused whatever the height there. The fault is thrown directly because no Reader is at
    // hand; the caller passes the full path in what.
    if (p.point.y > 0.05f || roads.edges()[p.edge].bridge)
        throw DataFault{what, "stands on a raised road (" + Metres(p.point.y) +
                                  " up); zones, spawn points and stations go where the road is on the ground"};
}

/// A model's name: letters, digits and underscores only, so it can only name a file of the models
/// folder.
std::string ModelName(const Reader& r, const std::string& field) {
    std::string name = r.Text(field);
    // Refusing dots and slashes rules out extensions and other folders. The cast is needed because
    // isalnum is undefined for negative values, which bytes above 127 have where char is signed.
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            r.Fail(field, "\"" + name + "\" is not a model name (letters, digits and _ only)");
    return name;
}

}  // namespace

std::filesystem::path CareerFile::DefaultPath() {
    return engine::AssetFolder::Resolve("levels/career.json");
}

std::optional<CareerFile> CareerFile::Load(const std::filesystem::path& file, std::string& error) {
    std::string text;
    if (!ReadDataFile(file, kMaxFileBytes, text, error)) return std::nullopt;
    // Messages from Parse start with the file's name without its folders.
    return Parse(text, file.filename().string(), error);
}

std::optional<CareerFile> CareerFile::Parse(const std::string& text, const std::string& fileName,
                                            std::string& error) {
    // nlohmann keeps the last of two equal keys without a word; a level file with one is refused.
    std::vector<std::set<std::string>> keysOpen;
    std::string duplicate;
    // keysOpen is a stack with one set of keys for each object still open, so a key may occur
    // again in a nested or neighbouring object but not twice in the same one: {"a": {"name": 1},
    // "name": 2} passes, {"name": 1, "name": 2} does not. Only the first duplicate is kept for the
    // message.
    const json::parser_callback_t noDuplicates = [&](int, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::object_start) {
            keysOpen.emplace_back();
        } else if (event == json::parse_event_t::object_end) {
            if (!keysOpen.empty()) keysOpen.pop_back();
        } else if (event == json::parse_event_t::key && !keysOpen.empty() && duplicate.empty()) {
            const std::string key = parsed.get<std::string>();
            if (!keysOpen.back().insert(key).second) duplicate = key;
        }
        // Returning false would make the parser drop the value, so the callback just observes.
        return true;
    };
    std::string parseError;
    const json doc = ParseBoundedJson(text, parseError, noDuplicates);
    if (doc.is_discarded()) {
        error = fileName + ": " + parseError;
        return std::nullopt;
    }
    // Tested after the parse result, so a syntax error is reported ahead of a duplicate key.
    if (!duplicate.empty()) {
        error = fileName + ": the key \"" + duplicate + "\" appears twice in one object";
        return std::nullopt;
    }
    CareerFile out;
    // Declared outside the try block so that both handlers can read which level was being read.
    std::string levelPrefix;
    try {
        const Reader root(doc, "");
        out.roads = ReadRoads(root.Object("roads"), out.rivers);
        if (root.Has("stations")) {
            const json& list = root.Array("stations", true);
            for (size_t i = 0; i < list.size(); ++i) {
                const Reader s = root.Element("stations", i);
                out.stations.push_back(Station{s.Text("name"), s.Ground("at")});
                CheckLevelGround(*out.roads, out.stations.back().at, s.Join("at"));
            }
        }
        if (root.Has("obstacles")) {
            const json& list = root.Array("obstacles", true);
            for (size_t i = 0; i < list.size(); ++i) {
                const Reader o = root.Element("obstacles", i);
                // Size is filled in below after its check; yaw 0 and an empty model are what an
                // obstacle keeps when the file does not give them.
                Obstacle obstacle{o.Text("name"), o.Ground("at"), {}, 0.0f, {}};
                const json& size = o.Need("size");
                if (!size.is_array() || size.size() != 3 || !size[0].is_number() || !size[1].is_number() ||
                    !size[2].is_number())
                    o.Fail("size", "expected [width, height, depth]");
                for (size_t k = 0; k < 3; ++k) {
                    const double d = size[k].get<double>();
                    if (!std::isfinite(d) || d <= 0 || d > kMaxObstacleSize)
                        o.Fail("size", "expected [width, height, depth] above 0 and at most " +
                                           std::to_string(static_cast<int>(kMaxObstacleSize)) + " m");
                    obstacle.size[static_cast<int>(k)] = static_cast<float>(d);
                }
                if (o.Has("yaw")) obstacle.yaw = static_cast<float>(o.Number("yaw", -360, 360));
                if (o.Has("model")) obstacle.model = ModelName(o, "model");
                out.obstacles.push_back(std::move(obstacle));
            }
        }
        if (root.Has("landmarks")) {
            const json& list = root.Array("landmarks", true);
            for (size_t i = 0; i < list.size(); ++i) {
                const Reader l = root.Element("landmarks", i);
                // Unlike an obstacle, a landmark must name a model; a missing one is a fault.
                Landmark landmark{l.Text("name"), ModelName(l, "model"), l.Ground("at"), 0.0f};
                if (l.Has("yaw")) landmark.yaw = static_cast<float>(l.Number("yaw", -360, 360));
                out.landmarks.push_back(std::move(landmark));
            }
        }
        const json& levels = root.Array("levels", false);
        if (levels.size() != kLevelCount)
            root.Fail("levels", "expected " + std::to_string(kLevelCount) + " levels, found " +
                                    std::to_string(levels.size()));
        for (size_t i = 0; i < levels.size(); ++i) {
            levelPrefix = "level " + std::to_string(i);
            // The name has not been validated yet, so its type is tested before it is used. Levels
            // count from 0 here: the first one is reported as "level 0" followed by its name.
            if (levels[i].is_object() && levels[i].contains("name") && levels[i]["name"].is_string())
                levelPrefix += " (\"" + levels[i]["name"].get<std::string>() + "\")";
            // The reader starts with an empty path because levelPrefix already says which level it
            // is; a message then reads like: career.json: level 0 ("name"): checkpoints[1].task:
            // missing.
            out.levels.push_back(ReadLevel(Reader(levels[i], "")));
            const CareerFile::Level& level = out.levels.back();
            CheckLevelGround(*out.roads, level.spawn.position, "spawn.at");
            for (size_t k = 0; k < level.checkpoints.size(); ++k) {
                // The paths are built by hand because ReadLevel's readers are gone by now; they
                // match the ones those readers would give.
                const std::string c = "checkpoints[" + std::to_string(k) + "]";
                CheckLevelGround(*out.roads, level.checkpoints[k].at, c + ".at");
                CheckLevelGround(*out.roads, level.checkpoints[k].leave.position, c + ".leave.at");
            }
            levelPrefix.clear();
        }
    } catch (const DataFault& fault) {
        error = fileName + ": " + (levelPrefix.empty() ? "" : levelPrefix + ": ") +
                (fault.where.empty() ? "" : fault.where + ": ") + fault.what;
        return std::nullopt;
    } catch (const json::exception& e) {
        // An exception from the JSON library has no field path, so the level prefix is the only
        // hint to the place.
        error = fileName + ": " + (levelPrefix.empty() ? "" : levelPrefix + ": ") + e.what();
        return std::nullopt;
    }
    return out;
}

std::string CareerFileProblem() {
    std::string error;
    // The loaded data is thrown away; an empty result means the file at the default path was read
    // and passed the checks.
    if (CareerFile::Load(CareerFile::DefaultPath(), error)) return {};
    return error;
}

}  // namespace game::scenes
