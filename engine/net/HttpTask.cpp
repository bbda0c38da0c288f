/*
 * Starts the request on construction; its callbacks hold the state weakly, so dropping the task
 * abandons it.
 */
#include "engine/net/HttpTask.h"

namespace engine {

HttpTask::HttpTask(HttpClient& client, const HttpRequest& request) : m_state(std::make_shared<State>()) {
    std::weak_ptr<State> weak = m_state;
    client.Get(
        request, [weak] { return !weak.expired(); },
        [weak](HttpResponse&& response) {
            if (auto state = weak.lock()) {
                state->response = std::move(response);
                // Raised last, so a resumed routine finds the response stored.
                state->signal.raised = true;
            }
        });
}

}  // namespace engine
