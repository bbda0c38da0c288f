#pragma once

// The floor under the engine's dispatch: a plain loop calling a virtual Update on heap objects, with
// none of the engine's bookkeeping.

#include <memory>
#include <vector>

namespace floors {

struct Updatable {
    virtual ~Updatable() = default;
    virtual void Update() = 0;
};

struct CountingUpdatable final : Updatable {
    void Update() override { ++count; }
    int count = 0;
};

class VirtualLoop {
public:
    explicit VirtualLoop(int n) {
        for (int i = 0; i < n; ++i) m_items.push_back(std::make_unique<CountingUpdatable>());
    }
    void Frame() {
        for (auto& item : m_items) item->Update();
    }

private:
    std::vector<std::unique_ptr<Updatable>> m_items;
};

}  // namespace floors
