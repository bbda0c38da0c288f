#include "kits/KitTypes.h"

#include "engine/bindings/Bindings.h"
#include "kits/ads/AdOverlay.h"
#include "kits/images/ImageDownloader.h"
#include "kits/input/Joystick.h"
#include "kits/nav/FullMap.h"
#include "kits/nav/Minimap.h"
#include "kits/nav/PathLine.h"
#include "kits/traffic/TrafficCar.h"
#include "kits/tween/TweenAnimation.h"
#include "kits/vehicle/ChaseCamera.h"
#include "kits/vehicle/VehicleController.h"
#include "kits/vehicle/VehicleSceneManager.h"
#include "kits/vehicle/VehicleSettings.h"
#include "kits/vehicle/WheelCollider.h"

namespace kits {

namespace {

/// The kits' bound component types. A new kit component that scene data or scenarios reach by name
/// adds its Bind here.
constexpr engine::BindFunction kKitTypes[] = {
    VehicleController::Bind, VehicleSceneManager::Bind, VehicleSettings::Bind, Minimap::Bind,
    PathLine::Bind,          TrafficCar::Bind,          TweenAnimation::Bind,  ImageDownloader::Bind,
    Joystick::Bind,          WheelCollider::Bind,       AdOverlay::Bind,       ChaseCamera::Bind,
    FullMap::Bind,
};

}  // namespace

void RegisterKitTypes(engine::BindingRegistry& registry) {
    for (engine::BindFunction bind : kKitTypes) bind(registry);
}

}  // namespace kits
