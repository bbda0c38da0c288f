#pragma once

#include <memory>
#include <string>

#include "engine/render/model/ModelData.h"

namespace engine {

/// Models made in code (a map's roads, shaped from its level file), which the window build draws
/// under their names in place of assets/models/NAME.glb. A name, once given a model, keeps it for the
/// process: the drawn copy is uploaded on first use and never replaced, so a maker that can make
/// different shapes names each after what it holds. Thread-safe; process-wide.
class ModelCatalog {
public:
    /// Gives `name` the model `data`; a name already given keeps its first model.
    static void Provide(const std::string& name, std::shared_ptr<const ModelData> data);
    /// The model given to `name`, or nullptr when none was.
    static std::shared_ptr<const ModelData> Find(const std::string& name);
};

}  // namespace engine
