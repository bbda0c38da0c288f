#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace game::scenes {

/// The garage's trucks as read from their data file (assets/levels/trucks.json), in garage order:
/// each one's name, price and driving tuning. Load and Parse check every field and reject the whole
/// file at the first fault, with an error naming the file, the truck and the field.
class TruckFile {
public:
    static constexpr int kTruckCount = 4;
    static constexpr int kMaxPrice = 10000000;
    static constexpr size_t kMaxFileBytes = 1u << 20;

    struct Truck {
        std::string name;
        /// Coins in the garage; the first truck is the one every player owns.
        int price = 0;
        /// Engine power at its peak revolutions, kW; the torque follows from it.
        float powerKw = 270.0f;
        float maxEngineRPM = 6000.0f;
        /// Seconds from the key to a running engine.
        float startUpTime = 0.5f;
        /// km/h in top gear at the peak revolutions.
        float topSpeed = 90.0f;
        /// Kilograms, loaded.
        float mass = 8000.0f;
        /// The tyres' friction slip: how hard the truck corners before it slides.
        float grip = 1.2f;
        /// Total service-brake force at full pedal, newtons.
        float brakeForce = 26000.0f;
        /// Fuel a full tank holds (the level's fuel rate burns the same from every tank).
        float tank = 100.0f;
        /// Tonnes the bed carries, as the card says.
        float load = 8.0f;

        /// Peak torque, N·m: the power at the peak revolutions.
        float Torque() const;
        /// Kilowatts per tonne: how hard it pulls away.
        float PowerPerTonne() const { return powerKw * 1000.0f / mass; }
        /// Metres per second squared at full brake.
        float Deceleration() const { return brakeForce / mass; }
    };

    std::vector<Truck> trucks;

    /// The truck file of the game's assets.
    static std::filesystem::path DefaultPath();
    /// Reads and checks `file`; nullopt with `error` set when it cannot be read or a field is wrong.
    static std::optional<TruckFile> Load(const std::filesystem::path& file, std::string& error);
    /// Checks the JSON `text`; `fileName` starts every error.
    static std::optional<TruckFile> Parse(const std::string& text, const std::string& fileName, std::string& error);
    /// The game's truck file, read once; when it cannot be used, four plain trucks of equal tuning at
    /// the garage's old prices, so the game still plays (TruckFileProblem says why).
    static const TruckFile& Game();
};

/// Why the game's truck file cannot be used, or empty when it can: reads and checks it.
std::string TruckFileProblem();

}  // namespace game::scenes
